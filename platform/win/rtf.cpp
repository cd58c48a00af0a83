#include "platform/base/text_encoding.h"
#include "platform/win/rich_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

namespace {

constexpr size_t kMaxWord = 32;
constexpr size_t kMaxDigits = 10;

enum class Dest { Text, FontTable, ColourTable, Skip };

struct State {
    CHARFORMAT cf;
    Dest dest = Dest::Text;
    int uc = 1;
};

void SetEffect(CHARFORMAT& cf, DWORD effect, bool on)
{
    cf.dwEffects = on ? (cf.dwEffects | effect) : (cf.dwEffects & ~effect);
}

void SetFace(CHARFORMAT& cf, const std::string& face)
{
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    std::strncpy(cf.szFaceName, face.c_str(), sizeof cf.szFaceName - 1);
}

uint16_t Cp1252Unit(unsigned char b)
{
    std::u16string u = vistrel::Utf8ToUtf16(vistrel::Windows1252ToUtf8(std::string(1, char(b))));
    return u.empty() ? u'?' : u[0];
}

} // namespace

bool vistrel::ReadRtf(const std::string& rtf, const CHARFORMAT& base, std::u16string& text,
                      std::vector<CHARFORMAT>& formats)
{
    text.clear();
    formats.clear();
    if (rtf.size() < 5 || strncasecmp(rtf.c_str(), "{\\rtf", 5) != 0)
        return false;
    std::vector<State> stack;
    State cur;
    cur.cf = base;
    std::map<long, std::string> fonts;
    std::vector<COLORREF> colours; // entry 0 is the automatic colour
    int red = 0, green = 0, blue = 0;
    long fontNumber = 0;
    std::string fontName;
    int skipUnits = 0; // fallback characters still to skip after a \u
    bool closed = false;

    auto emit = [&](char16_t unit) {
        if (skipUnits > 0) {
            --skipUnits;
            return;
        }
        if (cur.dest == Dest::Text) {
            text.push_back(unit);
            formats.push_back(cur.cf);
        } else if (cur.dest == Dest::FontTable) {
            if (unit == u';') {
                while (!fontName.empty() && fontName.back() == ' ')
                    fontName.pop_back();
                fonts[fontNumber] = fontName;
                fontName.clear();
            } else if (unit >= 0x20 && unit < 0x80 && fontName.size() < 64) {
                fontName.push_back(char(unit));
            }
        } else if (cur.dest == Dest::ColourTable && unit == u';') {
            colours.push_back(RGB(red, green, blue));
            red = green = blue = 0;
        }
    };

    size_t i = 0;
    const size_t n = rtf.size();
    while (i < n && !closed) {
        const char c = rtf[i];
        if (c == '{') {
            if (int(stack.size()) >= CRichEditCtrl::kMaxRtfDepth)
                return false;
            stack.push_back(cur);
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.empty())
                return false;
            cur = stack.back();
            stack.pop_back();
            closed = stack.empty();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (cur.dest == Dest::Text && skipUnits == 0 && (unsigned char)c >= 0x80)
                emit(Cp1252Unit((unsigned char)c));
            else
                emit(char16_t((unsigned char)c));
            ++i;
            continue;
        }
        // A control word, symbol or escaped character.
        if (++i >= n)
            return false;
        const char s = rtf[i];
        if (!std::isalpha((unsigned char)s)) {
            ++i;
            switch (s) {
            case '\\':
            case '{':
            case '}':
                emit(char16_t(s));
                break;
            case '~':
                emit(0x00A0);
                break;
            case '_':
                emit(0x2011);
                break;
            case '*':
                cur.dest = Dest::Skip;
                break;
            case '\r':
            case '\n':
                emit(u'\r');
                break;
            case '\'': {
                if (i + 2 > n || !std::isxdigit((unsigned char)rtf[i]) || !std::isxdigit((unsigned char)rtf[i + 1]))
                    return false;
                unsigned char b = (unsigned char)std::stoi(rtf.substr(i, 2), nullptr, 16);
                i += 2;
                emit(Cp1252Unit(b));
                break;
            }
            default:
                break; // \- and other symbols carry no text
            }
            continue;
        }
        std::string word;
        while (i < n && std::isalpha((unsigned char)rtf[i])) {
            if (word.size() >= kMaxWord)
                return false;
            word.push_back(rtf[i++]);
        }
        bool hasParam = false, negative = false;
        long long param = 0;
        if (i < n && rtf[i] == '-') {
            negative = true;
            ++i;
        }
        size_t digits = 0;
        while (i < n && std::isdigit((unsigned char)rtf[i])) {
            if (++digits > kMaxDigits)
                return false;
            param = param * 10 + (rtf[i++] - '0');
            hasParam = true;
        }
        if (negative && !hasParam)
            return false;
        if (negative)
            param = -param;
        if (param > INT32_MAX || param < INT32_MIN)
            return false;
        if (i < n && rtf[i] == ' ')
            ++i;
        const long p = long(param);
        const bool on = !hasParam || p != 0;

        if (word == "fonttbl")
            cur.dest = Dest::FontTable;
        else if (word == "colortbl")
            cur.dest = Dest::ColourTable;
        else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer" ||
                 word == "footnote" || word == "object" || word == "listtable" || word == "listoverridetable" ||
                 word == "fldinst" || word == "themedata" || word == "generator")
            cur.dest = Dest::Skip;
        else if (cur.dest == Dest::Skip)
            continue;
        else if (word == "red")
            red = int(std::clamp(p, 0L, 255L));
        else if (word == "green")
            green = int(std::clamp(p, 0L, 255L));
        else if (word == "blue")
            blue = int(std::clamp(p, 0L, 255L));
        else if (word == "f") {
            if (cur.dest == Dest::FontTable) {
                fontNumber = p;
                fontName.clear();
            } else if (auto it = fonts.find(p); it != fonts.end()) {
                SetFace(cur.cf, it->second);
            }
        } else if (word == "fs") {
            if (hasParam && p > 0 && p <= 3276)
                cur.cf.yHeight = p * 10;
        } else if (word == "b")
            SetEffect(cur.cf, CFE_BOLD, on);
        else if (word == "i")
            SetEffect(cur.cf, CFE_ITALIC, on);
        else if (word == "ul")
            SetEffect(cur.cf, CFE_UNDERLINE, on);
        else if (word == "ulnone")
            SetEffect(cur.cf, CFE_UNDERLINE, false);
        else if (word == "strike")
            SetEffect(cur.cf, CFE_STRIKEOUT, on);
        else if (word == "cf") {
            // Entry 0 of the table is the automatic colour.
            if (p > 0 && size_t(p) < colours.size()) {
                SetEffect(cur.cf, CFE_AUTOCOLOR, false);
                cur.cf.crTextColor = colours[size_t(p)];
            } else {
                SetEffect(cur.cf, CFE_AUTOCOLOR, true);
            }
        } else if (word == "plain")
            cur.cf = base;
        else if (word == "par")
            emit(u'\r');
        else if (word == "line")
            emit(u'\v');
        else if (word == "tab")
            emit(u'\t');
        else if (word == "emdash")
            emit(0x2014);
        else if (word == "endash")
            emit(0x2013);
        else if (word == "bullet")
            emit(0x2022);
        else if (word == "lquote")
            emit(0x2018);
        else if (word == "rquote")
            emit(0x2019);
        else if (word == "ldblquote")
            emit(0x201C);
        else if (word == "rdblquote")
            emit(0x201D);
        else if (word == "uc")
            cur.uc = int(std::clamp(p, 0L, 10L));
        else if (word == "u" && hasParam) {
            skipUnits = 0;
            emit(char16_t(uint16_t(int16_t(p))));
            skipUnits = cur.uc;
        }
        // Any other word changes nothing this control shows.
    }
    return closed;
}

std::string vistrel::WriteRtf(const std::u16string& text, const std::vector<const CHARFORMAT*>& formats)
{
    std::vector<std::string> fonts;
    std::vector<COLORREF> colours;
    auto fontIndex = [&](const CHARFORMAT& cf) {
        std::string face;
        for (const char* f = cf.szFaceName; *f && f < cf.szFaceName + sizeof cf.szFaceName; ++f)
            if (!std::strchr("\\{};", *f))
                face.push_back(*f);
        for (size_t k = 0; k < fonts.size(); ++k)
            if (fonts[k] == face)
                return int(k);
        fonts.push_back(face);
        return int(fonts.size() - 1);
    };
    auto colourIndex = [&](const CHARFORMAT& cf) {
        if (cf.dwEffects & CFE_AUTOCOLOR)
            return 0;
        for (size_t k = 0; k < colours.size(); ++k)
            if (colours[k] == cf.crTextColor)
                return int(k + 1);
        colours.push_back(cf.crTextColor);
        return int(colours.size());
    };
    std::string body;
    char buf[96];
    const CHARFORMAT* last = nullptr;
    for (size_t k = 0; k < text.size(); ++k) {
        const CHARFORMAT& cf = *formats[k];
        if (!last || std::memcmp(last, &cf, sizeof cf) != 0) {
            std::snprintf(buf, sizeof buf, "\\f%d\\fs%ld\\cf%d%s%s%s%s ", fontIndex(cf), long(cf.yHeight / 10),
                          colourIndex(cf), (cf.dwEffects & CFE_BOLD) ? "\\b" : "\\b0",
                          (cf.dwEffects & CFE_ITALIC) ? "\\i" : "\\i0",
                          (cf.dwEffects & CFE_UNDERLINE) ? "\\ul" : "\\ulnone",
                          (cf.dwEffects & CFE_STRIKEOUT) ? "\\strike" : "\\strike0");
            body += buf;
            last = &cf;
        }
        char16_t u = text[k];
        if (u == u'\\' || u == u'{' || u == u'}') {
            body.push_back('\\');
            body.push_back(char(u));
        } else if (u == u'\r') {
            body += "\\par\r\n";
        } else if (u == u'\t') {
            body += "\\tab ";
        } else if (u == u'\v') {
            body += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            body.push_back(char(u));
        } else {
            std::snprintf(buf, sizeof buf, "\\u%d?", int(int16_t(u)));
            body += buf;
        }
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    if (fonts.empty())
        fonts.push_back("Arial");
    for (size_t k = 0; k < fonts.size(); ++k) {
        std::snprintf(buf, sizeof buf, "{\\f%d\\fnil\\fcharset0 ", int(k));
        out += buf + fonts[k] + ";}";
    }
    out += "}{\\colortbl ;";
    for (COLORREF c : colours) {
        std::snprintf(buf, sizeof buf, "\\red%d\\green%d\\blue%d;", GetRValue(c), GetGValue(c), GetBValue(c));
        out += buf;
    }
    out += "}\r\n\\viewkind4\\uc1\\pard" + body + "}\r\n";
    return out;
}
