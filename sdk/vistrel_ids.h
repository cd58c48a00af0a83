#pragma once
// The control's fixed identifiers, for containers: class ids of the control and of its property
// page, the type library and its interface ids, and both ProgIDs.

#include "platform/base/guid.h"

namespace vistrel::ids {

// {0D00DB79-F2EF-4976-B5AF-75E00585D2D0}: the control, coclass Vistrel.
inline constexpr GUID CLSID_Vistrel = {0x0D00DB79, 0xF2EF, 0x4976, {0xB5, 0xAF, 0x75, 0xE0, 0x05, 0x85, 0xD2, 0xD0}};
// {23F6F3DB-0A3D-4D53-A341-EDA9100A8563}: its property page.
inline constexpr GUID CLSID_VistrelPropPage = {
    0x23F6F3DB, 0x0A3D, 0x4D53, {0xA3, 0x41, 0xED, 0xA9, 0x10, 0x0A, 0x85, 0x63}};
// {5A14CD3B-F2F7-4162-AAF1-7AB2B8DFC371}: type library VISTRELLib 1.0.
inline constexpr GUID LIBID_VISTRELLib = {0x5A14CD3B, 0xF2F7, 0x4162, {0xAA, 0xF1, 0x7A, 0xB2, 0xB8, 0xDF, 0xC3, 0x71}};
inline constexpr unsigned short VISTRELLib_Major = 1;
inline constexpr unsigned short VISTRELLib_Minor = 0;
// {079B4BAD-9511-4F0D-A165-39AEF8E8ABD3}: dispatch interface _DVistrel.
inline constexpr GUID DIID__DVistrel = {0x079B4BAD, 0x9511, 0x4F0D, {0xA1, 0x65, 0x39, 0xAE, 0xF8, 0xE8, 0xAB, 0xD3}};
// {E1222743-0864-4A7D-BA91-C3831BF02BF3}: event interface _DVistrelEvents (no events).
inline constexpr GUID DIID__DVistrelEvents = {
    0xE1222743, 0x0864, 0x4A7D, {0xBA, 0x91, 0xC3, 0x83, 0x1B, 0xF0, 0x2B, 0xF3}};

inline constexpr const char* ProgID_VistrelCtrl = "VISTREL.VistrelCtrl.1";
inline constexpr const char* ProgID_VistrelPropPage = "VISTREL.VistrelPropPage.1";

} // namespace vistrel::ids
