/*
 * Covers the automation layer from single values up to whole calls and saved properties. VARIANT
 * coercion comes first, because calls through a dispatch table rely on it to bring arguments to
 * their declared types. A small test object then publishes its members through such a table, and a
 * COleDispatchDriver calls them by id, turning failures into DispatchError. The property bag test
 * closes with the text form in which properties are written and read back by name.
 */
#include "platform/com/dispatch_driver.h"
#include "platform/com/property_bag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One row of the coercion table. The expected value is compared only when hr is S_OK; rows that
// fail leave it empty.
struct CoercionCase {
    VARIANT from;
    VARTYPE to;
    HRESULT hr;
    VARIANT expected;
};

} // namespace

TEST(Variant, CoercionTable)
{
    // The rows fix several rules. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4. A true BOOL becomes -1 as a number, and 0.25 is true because it is not rounded before the
    // test against zero. Text must be a number from first to last character, so a leading space, a
    // trailing letter or a decimal comma fails. The long -2147483643 has the same bits as the
    // colour 0x80000005.
    const CoercionCase cases[] = {
        {VARIANT::Long(5), VT_BOOL, S_OK, VARIANT::Bool(true)},
        {VARIANT::Long(0), VT_BOOL, S_OK, VARIANT::Bool(false)},
        {VARIANT::Float(0.25f), VT_BOOL, S_OK, VARIANT::Bool(true)},
        {VARIANT::Bool(true), VT_I4, S_OK, VARIANT::Long(-1)},
        {VARIANT::Float(2.5f), VT_I2, S_OK, VARIANT::Short(2)},
        {VARIANT::Float(3.5f), VT_I2, S_OK, VARIANT::Short(4)},
        {VARIANT::Float(-2.5f), VT_I4, S_OK, VARIANT::Long(-2)},
        {VARIANT::Long(32767), VT_I2, S_OK, VARIANT::Short(32767)},
        {VARIANT::Long(32768), VT_I2, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::Float(3e9f), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::Long(7), VT_R4, S_OK, VARIANT::Float(7.0f)},
        {VARIANT::String("12"), VT_I4, S_OK, VARIANT::Long(12)},
        {VARIANT::String("-1.5"), VT_R4, S_OK, VARIANT::Float(-1.5f)},
        {VARIANT::String("x"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::String("12x"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::String(" 12"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::String(""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::String("1,5"), VT_R4, DISP_E_TYPEMISMATCH, {}},
        {VARIANT::Float(1.5f), VT_BSTR, S_OK, VARIANT::String("1.5")},
        {VARIANT::Long(-42), VT_BSTR, S_OK, VARIANT::String("-42")},
        {VARIANT::Long(-2147483643), VT_COLOR, S_OK, VARIANT::Color(0x80000005)},
        {VARIANT::String("TRUE"), VT_BOOL, S_OK, VARIANT::Bool(true)},
        {VARIANT(), VT_I4, S_OK, VARIANT::Long(0)},
    };
    for (const CoercionCase& c : cases) {
        // Filled beforehand so that a failed conversion can be seen to leave its output alone.
        VARIANT out = VARIANT::String("untouched");
        EXPECT_EQ(vistrel::ChangeType(c.from, c.to, &out), c.hr)
            << vistrel::VarTypeName(c.from.vt) << " " << c.from.lVal << " " << c.from.bstrVal;
        if (c.hr == S_OK)
            EXPECT_EQ(out, c.expected);
        else
            EXPECT_EQ(out, VARIANT::String("untouched"));
    }
}

namespace {

// An object with a table of every kind of member.
struct Thing final : IDispatch {
    // Counts runs of Join only, which lets a test tell a refused call from one that reached the
    // member.
    int calls = 0;
    short width = 3;
    std::string last;
    static const vistrel::DispatchTable& Table()
    {
        // Built once, on first use, and shared by every Thing, so the lambdas capture nothing and
        // get their object through the void pointer.
        static const vistrel::DispatchTable table = [] {
            vistrel::DispatchTable t("_DThing", IID_IDispatch);
            // One Property call adds two entries under the same id, a getter and a setter. The
            // setter reads v.lVal without looking at the type, since the table has already coerced
            // the value to VT_I2.
            t.Property(
                1, "Width", VT_I2, [](void* o) { return VARIANT::Short(static_cast<Thing*>(o)->width); },
                [](void* o, const VARIANT& v) { static_cast<Thing*>(o)->width = int16_t(v.lVal); });
            // The body indexes both arguments unchecked; it depends on Invoke having verified
            // their count and types against this list.
            t.Method(2, "Join", VT_BSTR, {{VT_BSTR, "a"}, {VT_I4, "n"}}, [](void* o, const std::vector<VARIANT>& a) {
                auto* self = static_cast<Thing*>(o);
                ++self->calls;
                self->last = a[0].bstrVal + std::to_string(a[1].lVal);
                return VARIANT::String(self->last);
            });
            // The return type is spelled out because the body only throws and has no return
            // statement to deduce it from.
            t.Method(3, "Fail", VT_EMPTY, {}, [](void*, const std::vector<VARIANT>&) -> VARIANT {
                AfxThrowOleDispatchException(7, "it failed");
            });
            t.Method(4, "Crash", VT_EMPTY, {},
                     [](void*, const std::vector<VARIANT>&) -> VARIANT { throw std::runtime_error("std failure"); });
            return t;
        }();
        return table;
    }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The tests keep Thing on the stack, so references are not counted and Release must never
    // delete it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfo(const vistrel::DispatchTable** info) override
    {
        *info = &Table();
        return S_OK;
    }
    HRESULT GetIDsOfNames(const std::string& name, DISPID* id) override { return Table().GetIDsOfNames(name, id); }
    HRESULT Invoke(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override
    {
        // The object passed here is what the lambdas receive as their void pointer and cast back
        // to Thing.
        return Table().Invoke(this, id, flags, args, result, excep, argErr);
    }
};

// Makes a call and returns the text of its failure, or "no error" if it succeeds. Only
// DispatchError is caught; an exception of another type escapes and fails the calling test.
std::string ErrorOf(COleDispatchDriver& d, DISPID id, WORD flags, std::vector<VARIANT> args, const char* name)
{
    try {
        d.InvokeHelper(id, flags, VT_EMPTY, {}, args, name);
    } catch (const vistrel::DispatchError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(Dispatch, NamesIgnoreCaseAndSignaturesComeFromTheTable)
{
    Thing thing;
    DISPID id = 0;
    EXPECT_EQ(thing.GetIDsOfNames("jOIN", &id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(thing.GetIDsOfNames("Joins", &id), DISP_E_UNKNOWNNAME);
    const auto& e = Thing::Table().Entries();
    // Width gives two entries and the three methods one each, in the order they were added. ASSERT
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].Signature(), "short()");
    EXPECT_EQ(e[1].Signature(), "void(short value)");
    EXPECT_EQ(e[2].Signature(), "BSTR(BSTR a, long n)");
    EXPECT_STREQ(vistrel::DispKindName(e[1].kind), "propput");
}

TEST(Dispatch, InvokeChecksCountAndCoercesBeforeTheMemberRuns)
{
    Thing thing;
    COleDispatchDriver d(&thing, false);
    // Both arguments have the wrong type but convert: the long 4 becomes "4" for a, the string "5"
    // becomes 5 for n, and Join puts them together as "45".
    EXPECT_EQ(d.InvokeHelper(2, DISPATCH_METHOD, VT_BSTR, {}, {VARIANT::Long(4), VARIANT::String("5")}),
              VARIANT::String("45"));
    EXPECT_EQ(ErrorOf(d, 2, DISPATCH_METHOD, {VARIANT::String("a")}, "Join"), "bad parameter count");
    // Parameters are numbered from 1 in the message, so 2 is the argument n.
    EXPECT_EQ(ErrorOf(d, 2, DISPATCH_METHOD, {VARIANT::String("a"), VARIANT::String("x")}, "Join"),
              "type mismatch in parameter 2");
    EXPECT_EQ(thing.calls, 1); // the failed calls never reached the member
    EXPECT_EQ(ErrorOf(d, 9, DISPATCH_METHOD, {}, "Nine"), "unknown member Nine");
    // 40000 is above 32767, the largest short, so the setter never runs and width keeps its 3.
    EXPECT_EQ(ErrorOf(d, 1, DISPATCH_PROPERTYPUT, {VARIANT::Long(40000)}, "Width"), "type mismatch in parameter 1");
    EXPECT_EQ(thing.width, 3);
    // 9.5 rounds to the even 10 on its way in, and the getter's short is widened to the long the
    // caller asks for.
    d.SetProperty(1, VT_I2, VARIANT::Float(9.5f));
    EXPECT_EQ(d.GetProperty(1, VT_I4), VARIANT::Long(10));
}

TEST(Dispatch, ExceptionsBecomeDispatchExceptionsWithTheirText)
{
    Thing thing;
    COleDispatchDriver d(&thing, false);
    try {
        d.InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, {}, {});
        // Reached only when the call did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const vistrel::DispatchError& e) {
        EXPECT_EQ(e.kind, vistrel::DispatchError::Kind::exception);
        EXPECT_EQ(e.code, 7);
        EXPECT_STREQ(e.what(), "exception: it failed");
    }
    // A standard exception from a member must arrive as a DispatchError as well, since ErrorOf
    // catches nothing else.
    EXPECT_EQ(ErrorOf(d, 4, DISPATCH_METHOD, {}, "Crash"), "exception: std failure");
}

TEST(PropertyBag, TextLinesInWriteOrder)
{
    CPropertyBag bag;
    CPropExchange save(CPropExchange::Mode::save, &bag);
    BOOL b = TRUE;
    short s = -3;
    OLE_COLOR c = 0xFF;
    float f = 0.5f;
    PX_Bool(&save, "b", b);
    PX_Short(&save, "s", s);
    PX_Color(&save, "c", c);
    PX_Float(&save, "f", f);
    EXPECT_EQ(bag.Text(), "b=TRUE\ns=-3\nc=255\nf=0.5\n");
    CPropertyBag in;
    // The lines are in another order than the reads below, so values have to be found by name. A
    // short accepts "1.5e1" as 15, and 0 reads as FALSE.
    in.Parse("s=1.5e1\nb=0\nf=abc\n");
    CPropExchange load(CPropExchange::Mode::load, &in);
    EXPECT_TRUE(PX_Short(&load, "s", s));
    EXPECT_TRUE(PX_Bool(&load, "b", b));
    // A value that does not parse and a name that is absent both return false and leave the
    // variable as it was, so f and c still hold what was saved above.
    EXPECT_FALSE(PX_Float(&load, "f", f));
    EXPECT_FALSE(PX_Color(&load, "c", c));
    EXPECT_EQ(s, 15);
    EXPECT_EQ(b, FALSE);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(c, 0xFFu);
}
