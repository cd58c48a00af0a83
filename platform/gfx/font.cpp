#include "platform/gfx/font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gfx/graphics.h"
#include "platform/gfx/text_internal.h"

namespace vistrel::Gdiplus {

namespace {

std::mutex& FontLock()
{
    static std::mutex m;
    return m;
}

// The first family name of fontconfig's best match for a requested family.
std::string MatchedFamily(const std::string& name)
{
    AwaitFontConfig();
    std::string result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &res)) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            result = reinterpret_cast<const char*>(family);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

bool SameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Whether fontconfig resolves name to a face of its own or a metric twin, not to its last resort.
// The caches are never destroyed: a control released by an exit handler registered before their
// first use clears them after the static objects made later are gone.
std::map<std::string, bool>& ResolvableCache()
{
    static auto* cache = new std::map<std::string, bool>;
    return *cache;
}

bool Resolvable(const std::string& name)
{
    auto& cache = ResolvableCache();
    std::lock_guard<std::mutex> lock(FontLock());
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    static const std::string fallback = MatchedFamily("vistrel-no-such-family");
    bool ok = false;
    if (!name.empty()) {
        std::string matched = MatchedFamily(name);
        ok = SameName(matched, name) || (!matched.empty() && !SameName(matched, fallback));
    }
    cache.emplace(name, ok);
    return ok;
}

struct DesignMetrics {
    uint16_t ascent, descent;
};

std::map<std::pair<std::string, int>, DesignMetrics>& MetricsCache()
{
    static auto* cache = new std::map<std::pair<std::string, int>, DesignMetrics>;
    return *cache;
}

DesignMetrics MetricsOf(const std::string& family, int style)
{
    auto& cache = MetricsCache();
    {
        std::lock_guard<std::mutex> lock(FontLock());
        auto it = cache.find({family, style & 3});
        if (it != cache.end())
            return it->second;
    }
    DesignMetrics m{1854, 434}; // Liberation Sans, should no face load
    AwaitFontConfig();
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* desc = text::Describe(family, 2048.0, style);
    if (PangoFont* font = pango_font_map_load_font(map, context, desc)) {
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        int a = pango_font_metrics_get_ascent(metrics), d = pango_font_metrics_get_descent(metrics);
        if (a > 0 && d >= 0) {
            m.ascent = uint16_t(std::min(65535.0, a / double(PANGO_SCALE) + 0.5));
            m.descent = uint16_t(std::min(65535.0, d / double(PANGO_SCALE) + 0.5));
        }
        pango_font_metrics_unref(metrics);
        g_object_unref(font);
    }
    pango_font_description_free(desc);
    g_object_unref(context);
    g_object_unref(map);
    std::lock_guard<std::mutex> lock(FontLock());
    cache.emplace(std::make_pair(family, style & 3), m);
    return m;
}

const std::vector<std::string>& InstalledNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        AwaitFontConfig();
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoFontFamily** families = nullptr;
        int n = 0;
        pango_font_map_list_families(map, &families, &n);
        for (int i = 0; i < n; ++i)
            out.emplace_back(pango_font_family_get_name(families[i]));
        g_free(families);
        g_object_unref(map);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return names;
}

} // namespace

void PrepareFontMap()
{
    // fontconfig's configuration and font list, which any text needs first and other threads wait
    // for. Nothing more: families, faces and the list of installed families are looked up when a
    // text or a caller asks for them.
    LoadFontConfig();
}

void ClearFontCaches()
{
    std::lock_guard<std::mutex> lock(FontLock());
    ResolvableCache().clear();
    MetricsCache().clear();
}

FontFamily::FontFamily(const std::string& name, const FontCollection*) : name_(name)
{
    status_ = Resolvable(name) ? Ok : FontFamilyNotFound;
}

const FontFamily* FontFamily::GenericSansSerif()
{
    static const FontFamily f("Liberation Sans");
    return &f;
}

const FontFamily* FontFamily::GenericSerif()
{
    static const FontFamily f("Liberation Serif");
    return &f;
}

const FontFamily* FontFamily::GenericMonospace()
{
    static const FontFamily f("Liberation Mono");
    return &f;
}

Status FontFamily::GetFamilyName(std::string* name) const
{
    if (!name)
        return InvalidParameter;
    *name = name_;
    return Ok;
}

bool FontFamily::IsStyleAvailable(int) const
{
    // fontconfig synthesises bold and italic where a face lacks them.
    return IsAvailable();
}

uint16_t FontFamily::GetEmHeight(int) const
{
    return 2048;
}

uint16_t FontFamily::GetCellAscent(int style) const
{
    return MetricsOf(name_, style).ascent;
}

uint16_t FontFamily::GetCellDescent(int style) const
{
    return MetricsOf(name_, style).descent;
}

uint16_t FontFamily::GetLineSpacing(int style) const
{
    DesignMetrics m = MetricsOf(name_, style);
    return uint16_t(std::min(65535, m.ascent + m.descent));
}

int FontCollection::GetFamilyCount() const
{
    return int(InstalledNames().size());
}

const std::vector<std::string>& FontCollection::Names() const
{
    return InstalledNames();
}

Status FontCollection::GetFamilies(int numSought, FontFamily* families, int* numFound) const
{
    if (numSought < 0 || (numSought > 0 && !families) || !numFound)
        return InvalidParameter;
    const auto& names = InstalledNames();
    int n = std::min<int>(numSought, int(names.size()));
    for (int i = 0; i < n; ++i) {
        families[i].name_ = names[size_t(i)];
        families[i].status_ = Ok;
    }
    *numFound = n;
    return Ok;
}

Font::Font(const FontFamily* family, REAL emSize, int style, Unit unit)
    : family_(family ? *family : FontFamily()), size_(emSize), style_(style), unit_(unit)
{
    if (!family || !(emSize > 0) || unit == UnitDisplay)
        status_ = InvalidParameter;
    else
        status_ = family_.GetLastStatus();
}

Font::Font(const std::string& familyName, REAL emSize, int style, Unit unit, const FontCollection* collection)
    : Font(nullptr, emSize, style, unit)
{
    family_ = FontFamily(familyName, collection);
    status_ = (!(emSize > 0) || unit == UnitDisplay) ? InvalidParameter : family_.GetLastStatus();
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family)
        return InvalidParameter;
    *family = family_;
    return Ok;
}

double Font::EmPixels(double dpi) const
{
    switch (unit_) {
    case UnitPoint:
        return size_ * dpi / 72.0;
    case UnitInch:
        return size_ * dpi;
    case UnitDocument:
        return size_ * dpi / 300.0;
    case UnitMillimeter:
        return size_ * dpi / 25.4;
    default:
        return size_;
    }
}

REAL Font::GetHeight(REAL dpi) const
{
    const double spacing = family_.GetLineSpacing(style_) / double(family_.GetEmHeight(style_));
    return REAL(EmPixels(dpi) * spacing);
}

REAL Font::GetHeight(const Graphics* g) const
{
    if (!g)
        return GetHeight(REAL(96));
    return REAL(text::PixelsToPage(*g, GetHeight(g->GetDpiY())));
}

} // namespace vistrel::Gdiplus
