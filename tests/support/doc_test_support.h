#pragma once
// Helpers of the document tests: archive bytes written by hand, a private folder, file contents.

#include "platform/base/win_types.h"
#include "support/file_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace doc_test {

// Little-endian bytes in the archive's forms. Test files that build records of their own derive
// from BasicBytes<TheirBytes>, so that every call chains in their own type.
template <class Self> struct BasicBytes {
    std::vector<BYTE> b;
    Self& self() { return static_cast<Self&>(*this); }
    Self& u8(BYTE v)
    {
        b.push_back(v);
        return self();
    }
    Self& u16(uint16_t v)
    {
        b.push_back(BYTE(v));
        b.push_back(BYTE(v >> 8));
        return self();
    }
    Self& i32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(BYTE(uint32_t(v) >> (8 * k)));
        return self();
    }
    Self& u32(uint32_t v) { return i32(int32_t(v)); }
    Self& f32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(int32_t(u));
    }
    // A colour as the page record stores it: alpha, red, green, blue.
    Self& argb(uint32_t v)
    {
        for (int k = 3; k >= 0; --k)
            b.push_back(BYTE(v >> (8 * k)));
        return self();
    }
    // A short string: one length byte, then the bytes.
    Self& str(const std::string& s)
    {
        u8(BYTE(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return self();
    }
    Self& raw(const std::vector<BYTE>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return self();
    }
    // The bytes of the text as they are, without a length.
    Self& chars(const std::string& text)
    {
        b.insert(b.end(), text.begin(), text.end());
        return self();
    }
    // A new class tag: 0xFFFF, schema 0, the name's length, the name.
    Self& newClass(const std::string& name) { return u16(0xFFFF).u16(0).u16(uint16_t(name.size())).chars(name); }
    // The tag of a class named before at the given index.
    Self& oldClass(int index) { return u16(uint16_t(0x8000 | index)); }
};

struct Bytes : BasicBytes<Bytes> {};

// The page record of a new document, from the field table: A4 portrait at zoom 1.0.
inline Bytes NewPageRecord()
{
    const float w = float(210 * 3.78), h = float(297 * 3.78), m = 189.0f;
    Bytes b;
    b.i32(12).i32(0);
    b.f32(w).f32(h).f32(m).f32(m).f32(m).f32(m).f32(1.0f);
    b.argb(0xFFFFFFFF).argb(0xFF9099AE).argb(0xFF6C7282);
    b.i32(2).i32(1);
    b.argb(0xFFFF0003).argb(0xFF2237EA);
    b.i32(1).argb(0xFFADD8E6);
    b.i32(2).i32(0).f32(1.0f).i32(2).i32(1);
    b.argb(0xFFF40000).i32(0);
    // Bottom strip, right strip, page rectangle.
    b.f32(m + 5).f32(m + h).f32(w).f32(5);
    b.f32(m + w).f32(m + 5).f32(5).f32(h);
    b.f32(m).f32(m).f32(w).f32(h);
    return b;
}

// A folder of its own, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/vistrel-doc-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// An environment variable set for a while: Restore (or the destructor) puts back the value it had
// before the first Set, or removes it when it had none, so that later tests of the program see
// what they would see alone.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {}
    ~ScopedEnv() { Restore(); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void Set(const std::string& value)
    {
        if (!set_) {
            const char* old = std::getenv(name_.c_str());
            had_ = old != nullptr;
            old_ = old ? old : "";
            set_ = true;
        }
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    void Restore()
    {
        if (!set_)
            return;
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
        set_ = false;
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
    bool set_ = false;
};

// Whole files, as every test reads and writes them.
using test_files::ReadBytes;
using test_files::ReadText;
using test_files::WriteBytes;
using test_files::WriteText;

} // namespace doc_test
