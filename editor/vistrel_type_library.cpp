#include "editor/vistrel_type_library.h"

#include "editor/vistrel_ctrl.h"
#include "sdk/vistrel_ids.h"

const vistrel::TypeLibrary& VistrelTypeLibrary()
{
    static const vistrel::TypeLibrary library = [] {
        vistrel::TypeLibrary l;
        l.name = "VISTRELLib";
        l.libid = vistrel::ids::LIBID_VISTRELLib;
        l.major = vistrel::ids::VISTRELLib_Major;
        l.minor = vistrel::ids::VISTRELLib_Minor;
        l.helpString = "Vistrel ActiveX Control module";
        l.helpFile = "Vistrel.hlp";
        // The members are the control's dispatch table, the one that answers the calls.
        l.interfaces.push_back({"_DVistrel", vistrel::ids::DIID__DVistrel, "Dispatch interface for Vistrel Control",
                                TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE, &CVistrelCtrl::DispatchTableOfClass()});
        l.interfaces.push_back({"_DVistrelEvents", vistrel::ids::DIID__DVistrelEvents,
                                "Event interface for Vistrel Control", TYPEFLAG_FDISPATCHABLE, nullptr});
        l.classes.push_back({"Vistrel",
                             vistrel::ids::CLSID_Vistrel,
                             "Vistrel Control",
                             TYPEFLAG_FCONTROL | TYPEFLAG_FCANCREATE,
                             {{"_DVistrel", IMPLTYPEFLAG_FDEFAULT},
                              {"_DVistrelEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}});
        return l;
    }();
    return library;
}
