#pragma once
// What of a text's explicit bidi controls goes to the layout (the text layer, its tests, and the
// GTK backend, which hands GTK the same text).

#include <string>

namespace vistrel::Gdiplus::text {

// The bidi algorithm nests explicit embeddings, overrides and isolates at most 125 levels deep;
// deeper ones overflow and do nothing. Some fribidi releases (1.0.8) read past their stack when
// an isolate follows an overflowed embedding, so a text goes to pango with every initiator that
// would overflow, and the PDF or PDI that ends it, replaced by U+200C, of the same length in
// UTF-8: no embedding either way, invisible, and a break class of its own as the controls' (a
// combining mark's). Each paragraph is followed from the deeper of the two paragraph levels, an
// FSI from the deeper of its two directions, so that what is kept fits whatever the layout
// resolves them to. The offsets and characters counted stay those of the caller's text; a text
// whose controls fit is left as it is. Linear in the length of text.
constexpr int kMaxBidiDepth = 125;
void NeutraliseBidiOverflow(std::string& text);

} // namespace vistrel::Gdiplus::text
