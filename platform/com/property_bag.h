#pragma once
// Persistent control properties: a property bag as text, one "name=value" line per property in the
// order they were written, numbers in the C locale, and the property exchange that controls write and
// read through it. Loading leaves a member unchanged when its name is missing or its value does not
// parse; names the control does not know are skipped.

#include "platform/com/variant.h"

#include <string>
#include <utility>
#include <vector>

class CPropertyBag {
public:
    // Lines without '=' are skipped; a later line of the same name replaces an earlier one.
    void Parse(const std::string& text);
    std::string Text() const;
    void Write(const std::string& name, const std::string& value);
    bool Read(const std::string& name, std::string* value) const;
    const std::vector<std::pair<std::string, std::string>>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

class CPropExchange {
public:
    enum class Mode { load, save, reset };
    CPropExchange(Mode mode, CPropertyBag* bag) : m_mode(mode), m_pBag(bag) {}
    BOOL IsLoading() const { return m_mode == Mode::load; }
    Mode GetMode() const { return m_mode; }
    CPropertyBag* Bag() const { return m_pBag; }
    // The version read by ExchangeVersion (the current one when saving or none was stored).
    DWORD GetVersion() const { return m_dwVersion; }

    // One value as text: saving writes it, loading reads it (false when missing or unparsable).
    bool ExchangeText(const std::string& name, VARTYPE vt, VARIANT* value);

    DWORD m_dwVersion = 0;

private:
    Mode m_mode;
    CPropertyBag* m_pBag;
};

// The exchange of one member without a default value: a reset leaves it alone.
BOOL PX_Bool(CPropExchange* pPX, const char* name, BOOL& value);
BOOL PX_Short(CPropExchange* pPX, const char* name, short& value);
BOOL PX_Long(CPropExchange* pPX, const char* name, long& value);
BOOL PX_Color(CPropExchange* pPX, const char* name, OLE_COLOR& value);
BOOL PX_String(CPropExchange* pPX, const char* name, std::string& value);
BOOL PX_Float(CPropExchange* pPX, const char* name, float& value);
