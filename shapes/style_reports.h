#pragma once
// Messages about style codes that drawing cannot use. Pens are built inside painting and hit
// testing, where a modal box must not appear, so the texts go to a sink: by default the queue of
// deferred reports that the window layer shows after the paint. A record that keeps a bad code
// reports it once, not again on every repaint.

#include <functional>
#include <string>

using StyleReportSink = std::function<void(const std::string& text)>;

// Installs the sink that receives the texts (an empty function restores the deferred queue) and
// returns the one it replaces.
StyleReportSink SetStyleReportSink(StyleReportSink sink);

// Reports text about the bad code found in field slot of the record at record, unless that record
// already reported this code in this slot.
void ReportStyleCode(const void* record, int slot, int code, const char* text);

// Forgets which records have reported, so that each bad code is reported again.
void ResetStyleReports();
