#pragma once
// Driving a dialog's controls as a user would, for tests that answer a dialog in the answer hook.

#include "platform/win/dialog.h"

#include <gtest/gtest.h>

#include <string>

namespace dialog_input {

// Types a text into an edit of the dialog (its change notification follows).
inline void Type(CDialog& d, int id, const char* text)
{
    auto* edit = dynamic_cast<CEdit*>(d.GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->TypeText(text);
}

// The text a control of the dialog shows.
inline std::string Text(CDialog& d, int id)
{
    return d.GetDlgItem(id)->GetWindowText();
}

// The text of a combo box entry.
inline std::string Entry(const CComboBox& box, int at)
{
    CString s;
    box.GetLBText(at, s);
    return s.GetString();
}

} // namespace dialog_input
