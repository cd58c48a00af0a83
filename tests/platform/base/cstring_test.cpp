#include "platform/base/cstring.h"

#include <gtest/gtest.h>

TEST(CString, SubstringsClampTheirArguments)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(99), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(99), "abcdef");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 2), "cd");
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Mid(5, 10), "f");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.GetAt(6), '\0');
}

TEST(CString, FindAndCompare)
{
    const CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find('a', 99), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(CString("Text").CompareNoCase("tEXT"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abc").CompareNoCase("AB"), 0);
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("x") == "x");
}

TEST(CString, EditingOperations)
{
    CString s("  Hello World \t");
    s.Trim();
    EXPECT_EQ(s, "Hello World");
    EXPECT_EQ(s.Replace("o", "00"), 2);
    EXPECT_EQ(s, "Hell00 W00rld");
    EXPECT_EQ(s.Remove('0'), 4);
    EXPECT_EQ(s.Delete(4, 100), 4);
    EXPECT_EQ(s.Insert(99, "!"), 5);
    EXPECT_EQ(s.Insert(0, 'x'), 6);
    EXPECT_EQ(s, "xHell!");
    s.MakeUpper();
    EXPECT_EQ(s, "XHELL!");
    s.MakeLower();
    EXPECT_EQ(s, "xhell!");
    CString t("xxabcxx");
    t.Trim('x');
    EXPECT_EQ(t, "abc");
    EXPECT_EQ("<" + t + '>', "<abc>");

    CString list("a,,b,c");
    int pos = 0;
    std::string tokens;
    for (CString tok = list.Tokenize(",", pos); pos != -1; tok = list.Tokenize(",", pos))
        tokens += tok.str() + "|";
    EXPECT_EQ(tokens, "a|b|c|");
}

TEST(CString, FormatUsesPrintfRules)
{
    CString s;
    s.Format("%d", -42);
    EXPECT_EQ(s, "-42");
    s.Format("%0.2f", 30.0);
    EXPECT_EQ(s, "30.00");
    s.AppendFormat("/%s/%03d", "x", 7);
    EXPECT_EQ(s, "30.00/x/007");
    // Longer than any internal buffer.
    s.Format("%600d", 1);
    EXPECT_EQ(s.GetLength(), 600);
    EXPECT_EQ(s.Right(1), "1");
}
