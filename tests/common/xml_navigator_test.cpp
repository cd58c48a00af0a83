#include "common/xml_color.h"
#include "common/xml_navigator.h"

#include <gtest/gtest.h>

namespace {

// The element tree with every record's four text indices, in tree order, so that the records kept
// in step by writing can be compared with those a parse of the same text builds.
std::string Table(const CXmlNavigator& nav, int record = 0)
{
    std::string out;
    for (int c = nav.GetRecord(record).firstChild; c; c = nav.GetRecord(c).nextSibling) {
        const auto& r = nav.GetRecord(c);
        EXPECT_EQ(r.parent, record);
        out += "(" + std::to_string(r.startTagBegin) + "," + std::to_string(r.startTagEnd) + "," +
               std::to_string(r.endTagBegin) + "," + std::to_string(r.endTagEnd) + Table(nav, c) + ")";
    }
    return out;
}

void ExpectSameTableAfterParse(const CXmlNavigator& written)
{
    CXmlNavigator parsed;
    ASSERT_TRUE(parsed.Parse(written.GetText().c_str())) << parsed.GetErrorText().str();
    EXPECT_EQ(Table(parsed), Table(written));
    EXPECT_EQ(parsed.GetText(), written.GetText());
}

TEST(XmlNavigator, WritesTheDocumentForm)
{
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Append("Doc"));
    EXPECT_FALSE(nav.Append("Second")) << "a second root";
    ASSERT_TRUE(nav.Append("Page", nullptr, FALSE, TRUE));
    ASSERT_TRUE(nav.Enter());
    ASSERT_TRUE(nav.Append("Info", nullptr, FALSE, TRUE));
    ASSERT_TRUE(nav.Enter());
    ASSERT_TRUE(nav.Append("Paper", nullptr, FALSE, TRUE));
    ASSERT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.SetIntAttribute(nav.GetCurrent(), "index", -3));
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "name", "a<b&\"c'>"));
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "index", "12")); // replaces the value
    ASSERT_TRUE(nav.Leave());
    ASSERT_TRUE(nav.Append("Margin", nullptr, FALSE, TRUE));
    ASSERT_TRUE(nav.Append("First", nullptr, TRUE, TRUE)); // before Margin
    ASSERT_TRUE(nav.Leave());
    ASSERT_TRUE(nav.Append("Objects", nullptr, FALSE, TRUE));
    ASSERT_TRUE(nav.Enter());
    ASSERT_TRUE(nav.Append("Object", "x<y & \"z\"", FALSE, TRUE));
    ASSERT_TRUE(nav.Append("Object", "7", FALSE, TRUE));
    ASSERT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "k", "v"));
    ASSERT_TRUE(nav.Leave());
    const char* expected = "<Doc>\r\n"
                           "<Page>\r\n"
                           "<Info>\r\n"
                           "<Paper index=\"12\" name=\"a&lt;b&amp;&quot;c&apos;&gt;\"/>\r\n"
                           "<First/>\r\n"
                           "<Margin/>\r\n"
                           "</Info>\r\n"
                           "<Objects>\r\n"
                           "<Object>x&lt;y &amp; \"z\"</Object>\r\n"
                           "<Object k=\"v\">7</Object>\r\n"
                           "</Objects>\r\n"
                           "</Page>\r\n"
                           "</Doc>\r\n";
    EXPECT_EQ(nav.GetText().str(), expected);
    ExpectSameTableAfterParse(nav);
}

TEST(XmlNavigator, EditsAfterParseKeepTheTableInStep)
{
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse("<r a='1'>\r\n<x/>\r\n<y>t</y>\r\n</r>\r\ntrailing <z/>"));
    ASSERT_TRUE(nav.FindChild("x"));
    ASSERT_TRUE(nav.Append("v", "in", TRUE, TRUE)); // before x, the first child
    ASSERT_TRUE(nav.FindChild("y"));
    ASSERT_TRUE(nav.Enter());
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "b", "longer value"));
    ASSERT_TRUE(nav.Leave());
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "a", "22"));
    ASSERT_TRUE(nav.Append("w", nullptr, TRUE, TRUE)); // before y
    EXPECT_EQ(nav.GetText().str(),
              "<r a='22'>\r\n<v>in</v>\r\n<x/>\r\n<w/>\r\n<y b=\"longer value\">t</y>\r\n</r>\r\ntrailing <z/>");
    // Both end with the same table; the text after the root is ignored by the parse.
    CXmlNavigator parsed;
    ASSERT_TRUE(parsed.Parse(nav.GetText().c_str()));
    EXPECT_EQ(Table(parsed), Table(nav));

    // An empty element opened by its first child.
    CXmlNavigator a;
    ASSERT_TRUE(a.Parse("<a/>"));
    ASSERT_TRUE(a.FindNext("a"));
    EXPECT_EQ(a.GetContent(a.GetCurrent()), "");
    ASSERT_TRUE(a.Append("b", nullptr, FALSE, TRUE));
    EXPECT_EQ(a.GetText().str(), "<a>\r\n<b/>\r\n</a>");
    ExpectSameTableAfterParse(a);
}

// A wanted name finds the first child whose name is the wanted name, or its front followed by a
// space, '=', '/' or '[' in the wanted name; no name or an empty one finds the first child.
TEST(XmlNavigator, ChildNamesMatchTheFrontOfTheWantedName)
{
    const struct {
        const char* wanted;
        const char* content; // nullptr: none found
    } cases[] = {
        {"a", "2"}, {"ab", "1"},      {"a[x]", "2"},  {"a b", "2"}, {"ab=1", "1"},  {"b/c", "4"},
        {"b", "4"}, {"abc", nullptr}, {"x", nullptr}, {"", "1"},    {nullptr, "1"},
    };
    for (const auto& c : cases) {
        CXmlNavigator nav;
        ASSERT_TRUE(nav.Parse("<r><ab>1</ab><a>2</a><a[x]>3</a[x]><b>4</b></r>"));
        ASSERT_TRUE(nav.FindNext("r"));
        const char* label = c.wanted ? c.wanted : "(none)";
        if (!c.content) {
            EXPECT_FALSE(nav.FindChild(c.wanted)) << label;
            continue;
        }
        ASSERT_TRUE(nav.FindChild(c.wanted)) << label;
        EXPECT_EQ(nav.GetChildContent(), c.content) << label;
    }
}

TEST(XmlNavigator, ReadingPattern)
{
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse("<?xml version=\"1.0\"?>\r\n<!-- a > comment -->\r\n"
                          "<!DOCTYPE r [ <!ELEMENT r ANY> <!ATTLIST r x CDATA '>'> ]>\r\n"
                          "<r x=\"1\"><PageInfo/><page/><Page n='2'><c>one</c><c>two</c></Page></r>"));
    ASSERT_TRUE(nav.FindNext("r"));
    EXPECT_EQ(nav.GetCurrentAttribute("x"), "1");
    ASSERT_TRUE(nav.FindChild("Page")); // skips PageInfo and page
    ASSERT_TRUE(nav.Enter());
    EXPECT_EQ(nav.GetCurrentAttribute("n"), "2");
    ASSERT_TRUE(nav.FindChild("c"));
    EXPECT_EQ(nav.GetChildContent(), "one");
    ASSERT_TRUE(nav.FindChild("c"));
    EXPECT_EQ(nav.GetChildContent(), "two");
    EXPECT_FALSE(nav.FindChild("c"));
    EXPECT_EQ(nav.GetChildContent(), "two") << "a miss changes nothing";
    ASSERT_TRUE(nav.Leave());
    EXPECT_FALSE(nav.FindChild("Page")) << "the next search goes on after the element left";
    EXPECT_FALSE(nav.FindChild("PageInfo"));
}

TEST(XmlNavigator, ContentAndAttributeValues)
{
    struct Case {
        const char* text;
        const char* attribute; // read from the root, or null for its content
        const char* expected;
    };
    const Case cases[] = {
        {"<a>x<b/>y</a>", nullptr, ""},
        {"<a>  <![CDATA[1<2]]>  </a>", nullptr, "1<2"},
        {"<a> &lt;&amp;&gt;&apos;&quot; </a>", nullptr, " <&>'\" "},
        {"<a>&#65;&#x41;&#X41;&#300;&foo;&#0;&#;&#123456789;</a>", nullptr, "AA&#X41;&#300;&foo;&#0;&#;&#123456789;"},
        {"<a>&#233;</a>", nullptr, "\xC3\xA9"},
        {"<a>&amp</a>", nullptr, "&amp"},
        {"<a t='1&amp;2'/>", "t", "1&2"},
        {"<a t=1/>", "t", ""},
        {"<a tt=\"1\" t=\"2\"/>", "t", "2"},
        {"<a t=\"\"/>", "t", ""},
        {"<a u=\"t\" t = \"3\"/>", "t", "3"},
        // A quote left open inside the start tag never reaches past it.
        {"<a t='x><b s=\"q\"/></a>", "t", ""},
        // A '>' inside a value is the value's, in either quotes, and the tag ends after it.
        {"<a t=\"1>2\"/>", "t", "1>2"},
        {"<a s='>' t=\"a > b\"><b/></a>", "t", "a > b"},
        {"<a t=\"x&gt;y\"/>", "t", "x>y"},
    };
    for (const Case& c : cases) {
        CXmlNavigator nav;
        ASSERT_TRUE(nav.Parse(c.text)) << c.text << ": " << nav.GetErrorText().str();
        ASSERT_TRUE(nav.FindNext());
        const CString got = c.attribute ? nav.GetCurrentAttribute(c.attribute) : nav.GetContent(nav.GetCurrent());
        EXPECT_EQ(got.str(), c.expected) << c.text;
    }
    // Writing over an attribute whose quote was left open keeps the records valid.
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse("<a t='x><b/></a>"));
    ASSERT_TRUE(nav.FindNext());
    EXPECT_TRUE(nav.SetAttribute(nav.GetCurrent(), "t", "y"));
    ExpectSameTableAfterParse(nav);
}

// The same tags anywhere in a long text, where their ends are found many bytes at a time: a '>'
// or a quote on either side of a block's edge, and the tags after them, are read as in a short one.
TEST(XmlNavigator, TagEndsAreFoundWhereverTheTagLies)
{
    struct Case {
        const char* tag;      // holds PAD, a value whose length varies
        const char* expected; // the value of t
    };
    const Case cases[] = {
        {"<a p=\"PAD\" t=\"1>2\"/>", "1>2"},   {"<a p=\"PAD\" s='>' t=\"a > b\"/>", "a > b"},
        {"<a p=\"PAD\" t=\"x\"/>", "x"},       {"<a p='PAD' t=\"y'\"/>", "y'"},
        {"<a p=\"PAD\" t='\">\"'/>", "\">\""}, {"<a p=\"PAD\" t=\"\"/>", ""},
    };
    std::string tail;
    for (int i = 0; i < 8; ++i)
        tail += "<z k=\"" + std::to_string(i) + "\"/>";
    for (const Case& c : cases)
        for (int pad = 0; pad <= 70; ++pad) {
            std::string tag = c.tag;
            tag.replace(tag.find("PAD"), 3, std::string(size_t(pad), '-'));
            const std::string text = "<r>" + tag + tail + "</r>";
            CXmlNavigator nav;
            ASSERT_TRUE(nav.Parse(text.c_str())) << text << ": " << nav.GetErrorText().str();
            ASSERT_TRUE(nav.FindNext("r"));
            ASSERT_TRUE(nav.FindChild("a")) << text;
            EXPECT_EQ(nav.GetAttribute(nav.GetChild(), "t").str(), c.expected) << text;
            EXPECT_EQ(nav.GetAttribute(nav.GetChild(), "p").str(), std::string(size_t(pad), '-')) << text;
            int after = 0;
            while (nav.FindChild("z"))
                EXPECT_EQ(nav.GetAttribute(nav.GetChild(), "k").str(), std::to_string(after++)) << text;
            EXPECT_EQ(after, 8) << text;
        }
    // A quote left open inside a long start tag: the tag ends at the first '>' after it.
    const std::string open = "<r><a p=\"" + std::string(40, '-') + "\" t='x>" + tail + "</a></r>";
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse(open.c_str())) << nav.GetErrorText().str();
    ASSERT_TRUE(nav.FindNext("r"));
    ASSERT_TRUE(nav.FindChild("a"));
    EXPECT_EQ(nav.GetAttribute(nav.GetChild(), "t").str(), "");
    nav.Enter();
    EXPECT_TRUE(nav.FindChild("z"));
}

TEST(XmlNavigator, ParseErrors)
{
    const std::pair<std::string, const char*> cases[] = {
        {"<a>", "Element tag not found"},
        {"just text", "Element tag not found"},
        {"<a></b>", "End tag does not correspond to a"},
        {"<a><b></a>", "End tag does not correspond to b"},
        {"<a></>", "End tag does not correspond to a"},
        {"<a></a", "End tag not completed for element a"},
        {"<a></", "End tag not completed for element a"},
        {"<a><", "Abrupt end within tag"},
        {"<'a'/>", "Tag starts with quote"},
        {"<?xml version='1.0'", "Invalid node"},
        {"<a><!-- open", "Invalid node"},
        {"<!", "Invalid node"},
        {"<a", "End of tag not found"},
        // A '>' inside a value does not end the start tag.
        {"<a t=\"1>2\"", "End of tag not found"},
        {"<a t=\"1>2\"><b/>", "Element tag not found"},
        {std::string(2000, '<').replace(0, 2000,
                                        [] {
                                            std::string s;
                                            for (int i = 0; i < 1000; ++i)
                                                s += "<e>";
                                            return s;
                                        }()),
         "Element nesting too deep"},
    };
    for (const auto& [text, error] : cases) {
        CXmlNavigator nav;
        EXPECT_FALSE(nav.Parse(text.c_str())) << text;
        EXPECT_EQ(nav.GetErrorText().str(), error) << text;
        EXPECT_EQ(nav.GetText().str(), text);
        EXPECT_EQ(nav.GetRecordCount(), 1);
        EXPECT_FALSE(nav.FindNext());
        EXPECT_FALSE(nav.FindChild());
    }
    // An empty parse fails and keeps the last error text.
    CXmlNavigator nav;
    nav.Parse("<a>");
    EXPECT_FALSE(nav.Parse(""));
    EXPECT_EQ(nav.GetErrorText().str(), "Element tag not found");
    // A deep but legitimate nesting parses.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<e>";
    for (int i = 0; i < 100; ++i)
        deep += "</e>";
    EXPECT_TRUE(nav.Parse(deep.c_str()));
}

// Text handed over to the navigator parses as the same text read from a C string: it ends at its
// first NUL, whatever follows.
TEST(XmlNavigator, TextTakenOverParsesAsTheSameCString)
{
    using namespace std::string_literals;
    for (const std::string& text : {"<a x='1'><b/></a>"s, "<a x='1'><b/></a>\0<c/>"s, "<a>\0</a>"s, "\0<a/>"s, ""s}) {
        CXmlNavigator copied, taken;
        const BOOL parsed = copied.Parse(text.c_str());
        EXPECT_EQ(taken.Parse(std::string(text)), parsed) << text;
        EXPECT_EQ(taken.GetText(), copied.GetText());
        EXPECT_EQ(Table(taken), Table(copied));
        EXPECT_EQ(taken.GetErrorText(), copied.GetErrorText());
    }
}

TEST(XmlColor, HexDigitsRedFirst)
{
    EXPECT_EQ(ColorToHex(0xFF0080FFu), "FF8000");
    EXPECT_EQ(HexToColor("FF8000"), 0x0080FFu);
    EXPECT_EQ(HexToColor("00ff00"), 0x00FF00u);
    EXPECT_EQ(HexToColor("12"), 0x12u);
    EXPECT_EQ(HexToColor(""), 0u);
    EXPECT_EQ(HexToColor(nullptr), 0u);
    EXPECT_EQ(HexToColor("G1"), 0x01u) << "a non-digit adds 0 but still shifts";
    EXPECT_EQ(HexToColor("1"), 0x01u);
    EXPECT_EQ(HexToColor("FFFFFFFF"), 0xFFFFFFu);
}

} // namespace

namespace {

// Operations whose preconditions fail return false or the empty string and change nothing, also
// for record indices that name no element.
TEST(XmlNavigator, FailedPreconditionsChangeNothing)
{
    CXmlNavigator nav;
    EXPECT_FALSE(nav.Append("x", nullptr, FALSE, TRUE)) << "as child with nothing current";
    EXPECT_EQ(nav.GetText(), "");
    ASSERT_TRUE(nav.Parse("<a k=\"v\"><b/></a>"));
    EXPECT_FALSE(nav.SetAttribute(1, "k", "w")) << "nothing current yet";
    EXPECT_FALSE(nav.Leave());
    EXPECT_FALSE(nav.Enter());
    ASSERT_TRUE(nav.FindNext("a"));
    for (int record : {0, -1, 3, 1000}) {
        EXPECT_FALSE(nav.SetAttribute(record, "k", "w"));
        EXPECT_EQ(nav.GetAttribute(record, "k"), "");
        EXPECT_EQ(nav.GetContent(record), "");
    }
    EXPECT_EQ(nav.GetAttribute(1, ""), "");
    EXPECT_FALSE(nav.Append("second"));
    EXPECT_FALSE(nav.FindChild("c"));
    EXPECT_EQ(nav.GetCurrent(), 1);
    EXPECT_EQ(nav.GetChild(), 0);
    EXPECT_EQ(nav.GetText(), "<a k=\"v\"><b/></a>");
    EXPECT_EQ(nav.GetCurrentAttribute("k"), "v");
}

} // namespace

namespace {

// The attributes read in one pass answer, for every name, what the look-up of that one attribute
// answers: the first attribute of the name wins, a value without quotes reads as empty, references
// are replaced, names must match whole, and the search never leaves the start tag.
TEST(XmlNavigator, AttributesReadInOnePassAnswerAsEachLookUp)
{
    const char* const names[] = {"a", "b", "c", "ab", "d", "e", "x", "y", "z", "k"};
    const char* const tags[] = {
        "<e a=\"1\" b='two' c=\"x &amp; &lt;y&gt; &#65;\"/>",
        "<e a=\"1\" a=\"2\" ab=\"3\" b=\"\"></e>",
        "<e ab=\"prefix\" a = \"spaced\" ></e>",
        "<e a=unquoted b=\"after\"/>",
        "<e b a=\"no value before\"/>",
        "<e a=\"1\"/ b=\"past the slash\"/>",
        "<e x=\"quote / inside\" y=\"2\" />",
        "<e =\"lone\" a\"3\" b=\"4\" c=/>",
        "<e k=\"v\"><a b=\"child\"/></e>",
        "<e d=\"open quote/>",
        "<e c=\"1\" z=\"&#x42;&#0;&bogus;\"/>",
        "<e/>",
        "<e a=\"x>y\" b=\"2\"/></e>",
        "<e a\"b=\"1\" b=\"2\"/>",
        "<e a=\"\" b='it\"s' c=\"x'y\"/>",
        "<e\ta=\"1\"\r\n b=\"2\"\n/>",
        "<e a=\"1\"b=\"joined\" c=></e>",
        "<e a=\"1\" b=>text</e>",
        "<e a='1' b='2' c='3' d='4' e='5' x='6' y='7' f='8' g='9' h='10' i='11' j='12' ab='13' a='14' k='15'/>",
    };
    for (const char* tag : tags) {
        CXmlNavigator nav;
        ASSERT_TRUE(nav.Parse(tag)) << tag;
        ASSERT_TRUE(nav.FindNext("e")) << tag;
        const CXmlNavigator::Attributes all = nav.GetCurrentAttributes();
        for (const char* name : names)
            EXPECT_EQ(all.Get(name), nav.GetCurrentAttribute(name)) << tag << " " << name;
        EXPECT_EQ(all.Get(""), "") << tag;
        EXPECT_EQ(all.Get(nullptr), "") << tag;
    }
    // The values themselves, so that the comparison above compares something.
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse("<e a=\"1\" b='two' c=\"x &amp; y\"/>"));
    ASSERT_TRUE(nav.FindNext("e"));
    const CXmlNavigator::Attributes all = nav.GetCurrentAttributes();
    EXPECT_EQ(all.Get("a"), "1");
    EXPECT_EQ(all.Get("b"), "two");
    EXPECT_EQ(all.Get("c"), "x & y");
    // Past the attributes held in place: the later ones, and the first of a repeated name.
    CXmlNavigator many;
    ASSERT_TRUE(many.Parse(tags[std::size(tags) - 1]));
    ASSERT_TRUE(many.FindNext("e"));
    const CXmlNavigator::Attributes more = many.GetCurrentAttributes();
    EXPECT_EQ(more.Get("ab"), "13");
    EXPECT_EQ(more.Get("k"), "15");
    EXPECT_EQ(more.Get("a"), "1");
    // Nothing for a record that is no element or when nothing is current.
    EXPECT_EQ(nav.GetAttributes(0).Get("a"), "");
    EXPECT_EQ(nav.GetAttributes(7).Get("a"), "");
    CXmlNavigator fresh;
    ASSERT_TRUE(fresh.Parse("<e a=\"1\"/>"));
    EXPECT_EQ(fresh.GetAttributes(1).Get("a"), fresh.GetAttribute(1, "a"));
}

} // namespace

namespace {

// A reader going through a long list and forgetting what it has read finds every child, the
// elements around the list and, when it starts the list again, the child it stood on; both for a
// text small enough to stay on the heap and for one large enough to give pages back.
TEST(XmlNavigator, ForgettingEarlierChildrenKeepsTheWalk)
{
    for (const int count : {5, 60000}) {
        std::string text = "<Doc>\n<Head n=\"h\"/>\n<List a=\"1\">\n";
        for (int i = 0; i < count; ++i)
            text += "<item i=\"" + std::to_string(i) + "\"><v x=\"" + std::to_string(i * 2) + "\"/></item>\r\n";
        text += "</List>\n<Tail t=\"end\"/>\n</Doc>";
        CXmlNavigator nav;
        ASSERT_TRUE(nav.Parse(text));
        ASSERT_TRUE(nav.FindNext("Doc"));
        ASSERT_TRUE(nav.FindChild("Head"));
        const int head = nav.GetChild();
        ASSERT_TRUE(nav.FindChild("List"));
        const int list = nav.GetChild();
        ASSERT_TRUE(nav.Enter());
        int seen = 0, wrong = 0, last = 0;
        while (nav.FindChild("item")) {
            last = nav.GetChild();
            ASSERT_TRUE(nav.Enter());
            if (nav.GetCurrentAttribute("i") != std::to_string(seen).c_str())
                ++wrong;
            if (!nav.FindChild("v") || nav.GetAttribute(nav.GetChild(), "x") != std::to_string(seen * 2).c_str())
                ++wrong;
            nav.Leave();
            nav.ForgetEarlierChildren();
            ++seen;
        }
        EXPECT_EQ(seen, count);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(nav.GetCurrentAttribute("a"), "1");
        // Out of the list: the elements before and after it.
        ASSERT_TRUE(nav.Leave());
        EXPECT_EQ(nav.GetAttribute(head, "n"), "h");
        ASSERT_TRUE(nav.FindChild("Tail"));
        EXPECT_EQ(nav.GetAttribute(nav.GetChild(), "t"), "end");
        // The list starts again at the child the reader stood on last.
        EXPECT_EQ(nav.GetRecord(list).firstChild, last);
        CXmlNavigator again;
        ASSERT_TRUE(again.Parse(text));
        ASSERT_TRUE(again.FindNext("Doc") && again.FindChild("List") && again.Enter());
        ASSERT_TRUE(again.FindChild("item"));
        again.ForgetEarlierChildren(); // nothing before the first child
        EXPECT_EQ(again.GetAttribute(again.GetChild(), "i"), "0");
        ASSERT_TRUE(again.FindChild("item"));
        ASSERT_TRUE(again.Leave() && again.Enter());
        again.ForgetEarlierChildren(); // nothing current among the children yet
        ASSERT_TRUE(again.FindChild(nullptr));
        EXPECT_EQ(again.GetAttribute(again.GetChild(), "i"), "0");
    }
}

} // namespace
