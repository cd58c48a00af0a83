// The navigator is header-only (the shape classes use it below the document library); this unit
// checks that the header stands on its own.
#include "document/xml_navigator.h"
