// The window layer's clipboard as the desktop's CLIPBOARD selection: what our program puts there is
// offered under each format's own name, pictures as PNG and text as UTF-8; what another program offers
// comes back into those formats when the clipboard is opened.

#include "platform/base/text_encoding.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/clipboard.h"
#include "platform/win/clipboard_files.h"
#include "platform/win/gtk/gtk_internal.h"

#include <strings.h>

#include <cstring>

namespace vistrel {

namespace {

constexpr guint kTextInfo = 1;
constexpr guint kPngInfo = 2;
constexpr guint kNamedInfo = 0x10000; // + the format id
constexpr gint64 kReplyWaitUs = 2000000;

GtkClipboard* Desktop()
{
    GdkDisplay* d = gdk_display_get_default();
    return d ? gtk_clipboard_get_for_display(d, GDK_SELECTION_CLIPBOARD) : nullptr;
}

// Stands for our program as the selection's owner.
GObject* OwnerToken()
{
    static GObject* token = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    return token;
}

bool g_watching = false;
bool g_outsideChanged = true; // another program may have put something there since we last looked

void Watch(GtkClipboard* clip)
{
    if (g_watching)
        return;
    g_watching = true;
    g_signal_connect(clip, "owner-change",
                     G_CALLBACK(+[](GtkClipboard*, GdkEvent*, gpointer) { g_outsideChanged = true; }), nullptr);
}

std::string ClipboardText()
{
    std::vector<uint8_t> bytes;
    if (ClipboardBytes(CF_UNICODETEXT, bytes)) {
        std::vector<uint16_t> units;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            uint16_t u = uint16_t(bytes[i] | bytes[i + 1] << 8);
            if (u == 0)
                break;
            units.push_back(u);
        }
        return Utf16ToUtf8(units.data(), units.size());
    }
    if (ClipboardBytes(CF_TEXT, bytes)) {
        size_t n = 0;
        while (n < bytes.size() && bytes[n])
            ++n;
        return LegacyBytesToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
    }
    return std::string();
}

void Provide(GtkClipboard*, GtkSelectionData* sel, guint info, gpointer)
{
    if (info == kTextInfo) {
        std::string text = ClipboardText();
        gtk_selection_data_set_text(sel, text.c_str(), int(text.size()));
        return;
    }
    if (info == kPngInfo) {
        PixelBuffer pixels;
        std::vector<uint8_t> png;
        if (GetClipboardPicture(pixels) &&
            Gdiplus::EncodeImage(Gdiplus::EncodeSource{pixels, true}, Gdiplus::ImageFileKind::Png, png) &&
            png.size() < size_t(INT32_MAX))
            gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8, png.data(), int(png.size()));
        return;
    }
    std::vector<uint8_t> bytes;
    if (info >= kNamedInfo && ClipboardBytes(info - kNamedInfo, bytes) && bytes.size() < size_t(INT32_MAX))
        gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8, bytes.data(), int(bytes.size()));
}

void Cleared(GtkClipboard*, gpointer) {}

// ----- reading what another program offers, each reply awaited at most until a deadline -----

// Shared by the reader and GTK's callback, which may come after the reader gave up.
struct Reply {
    int refs = 2;
    bool done = false;
    std::vector<GdkAtom> targets;
    std::vector<uint8_t> bytes;
    bool text = false;
};

void Release(Reply* r)
{
    if (--r->refs == 0)
        delete r;
}

void OnTargets(GtkClipboard*, GdkAtom* atoms, gint n, gpointer data)
{
    auto* r = static_cast<Reply*>(data);
    for (gint i = 0; atoms && i < n; ++i)
        r->targets.push_back(atoms[i]);
    r->done = true;
    Release(r);
}

void OnContents(GtkClipboard*, GtkSelectionData* sel, gpointer data)
{
    auto* r = static_cast<Reply*>(data);
    gint length = sel ? gtk_selection_data_get_length(sel) : -1;
    // Outside bytes: a block larger than the clipboard holds is not taken.
    if (length > 0 && size_t(length) <= kMaxClipboardBlock) {
        const guchar* p = gtk_selection_data_get_data(sel);
        if (p)
            r->bytes.assign(p, p + length);
    }
    r->done = true;
    Release(r);
}

void OnText(GtkClipboard*, const gchar* text, gpointer data)
{
    auto* r = static_cast<Reply*>(data);
    if (text) {
        size_t n = std::strlen(text);
        if (n <= kMaxClipboardBlock - 1) {
            r->bytes.assign(text, text + n);
            r->text = true;
        }
    }
    r->done = true;
    Release(r);
}

// Runs the loop until the reply comes or the deadline passes; false when it never came.
bool Await(Reply* r, gint64 deadline)
{
    bool late = false;
    gint64 now = g_get_monotonic_time();
    guint timer = 0;
    if (now < deadline)
        timer = g_timeout_add(
            guint((deadline - now) / 1000) + 1,
            [](gpointer p) {
                *static_cast<bool*>(p) = true;
                return G_SOURCE_REMOVE;
            },
            &late);
    else
        late = true;
    while (!r->done && !late)
        g_main_context_iteration(nullptr, TRUE);
    if (timer && !late)
        g_source_remove(timer);
    bool done = r->done;
    Release(r);
    return done;
}

// The registered format a target names, or 0.
UINT RegisteredFormat(const std::string& name)
{
    for (UINT f = 0xC000;; ++f) {
        std::string n = ClipboardFormatName(f);
        if (n.empty())
            return 0;
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
            return f;
    }
}

} // namespace

void GtkBackend::ClipboardChanged()
{
    GtkClipboard* clip = Desktop();
    if (!clip)
        return;
    Watch(clip);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    bool text = false, picture = false;
    for (UINT f : ClipboardFormats()) {
        if (f == CF_TEXT || f == CF_UNICODETEXT)
            text = true;
        else if (f == CF_DIB)
            picture = true;
        else if (std::string name = ClipboardFormatName(f); !name.empty())
            gtk_target_list_add(list, gdk_atom_intern(name.c_str(), FALSE), 0, kNamedInfo + f);
    }
    if (picture)
        gtk_target_list_add(list, gdk_atom_intern_static_string("image/png"), 0, kPngInfo);
    if (text)
        gtk_target_list_add_text_targets(list, kTextInfo);
    gint n = 0;
    GtkTargetEntry* table = gtk_target_table_new_from_list(list, &n);
    if (n > 0)
        gtk_clipboard_set_with_owner(clip, table, guint(n), &Provide, &Cleared, OwnerToken());
    else if (gtk_clipboard_get_owner(clip) == OwnerToken())
        gtk_clipboard_clear(clip);
    gtk_target_table_free(table, n);
    gtk_target_list_unref(list);
}

void GtkBackend::ClipboardOpened()
{
    GtkClipboard* clip = Desktop();
    if (!clip)
        return;
    // File managers offer copied files as lists of URIs under these names.
    RegisterFileListFormats();
    Watch(clip);
    // Our own offer is what the clipboard holds already; another program's is read when it changed.
    if (gtk_clipboard_get_owner(clip) == OwnerToken() || !g_outsideChanged)
        return;
    const gint64 deadline = g_get_monotonic_time() + kReplyWaitUs;
    auto* targets = new Reply;
    gtk_clipboard_request_targets(clip, &OnTargets, targets);
    std::vector<GdkAtom> atoms;
    targets->refs++; // keep it to read the list after Await releases the reader's share
    bool answered = Await(targets, deadline);
    if (answered)
        atoms = targets->targets;
    Release(targets);
    std::vector<std::pair<UINT, std::vector<uint8_t>>> blocks;
    PixelBuffer picture;
    bool complete = answered;
    bool wantText = false;
    for (GdkAtom a : atoms) {
        gchar* name = gdk_atom_name(a);
        std::string n = name ? name : "";
        g_free(name);
        UINT format = RegisteredFormat(n);
        bool png = n == "image/png";
        if (!format && !png)
            continue;
        auto* r = new Reply;
        r->refs++;
        gtk_clipboard_request_contents(clip, a, &OnContents, r);
        bool ok = Await(r, deadline);
        if (ok && png) {
            Gdiplus::DecodedImage image;
            if (Gdiplus::DecodeImage(r->bytes.data(), r->bytes.size(), image) &&
                image.kind == Gdiplus::ImageFileKind::Png)
                picture = std::move(image.pixels);
        } else if (ok && !r->bytes.empty()) {
            blocks.emplace_back(format, std::move(r->bytes));
        }
        Release(r);
        if (!ok) {
            complete = false;
            break;
        }
    }
    if (complete && gtk_targets_include_text(atoms.data(), int(atoms.size())))
        wantText = true;
    if (wantText) {
        auto* r = new Reply;
        r->refs++;
        gtk_clipboard_request_text(clip, &OnText, r);
        if (Await(r, deadline)) {
            if (r->text) {
                // CF_TEXT and CF_UNICODETEXT, each ending in its zero.
                std::vector<uint8_t> utf8 = r->bytes;
                utf8.push_back(0);
                std::u16string u16 =
                    Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(r->bytes.data()), r->bytes.size()));
                std::vector<uint8_t> wide;
                for (char16_t c : u16) {
                    wide.push_back(uint8_t(c & 0xFF));
                    wide.push_back(uint8_t(c >> 8));
                }
                wide.push_back(0);
                wide.push_back(0);
                blocks.emplace_back(CF_TEXT, std::move(utf8));
                blocks.emplace_back(CF_UNICODETEXT, std::move(wide));
            }
        } else {
            complete = false;
        }
        Release(r);
    }
    // A program that does not answer in time leaves an empty clipboard, never a hang.
    if (!complete) {
        blocks.clear();
        picture = PixelBuffer();
    } else {
        g_outsideChanged = false;
    }
    SetClipboardFromOutside(blocks, picture);
}

} // namespace vistrel
