#pragma once
// The string-table ids that name undo steps. A step is recorded by its id (AddActionById), and the
// undo stack's table gives each id the text that the step lists under; the shapes record their
// finished mouse operations by these ids, the view's commands theirs.

#include "platform/base/win_types.h"

enum : UINT {
    STEP_ADD_SHAPE = 51452,            // "Add Shape"
    STEP_DELETE_SHAPE = 51453,         // "Delete Shape"
    STEP_MOVE = 51454,                 // "Move"
    STEP_ROTATE = 51455,               // "Rotate"
    STEP_ADJUST_CENTER_POINT = 51456,  // "Adjust CenterPoint"
    STEP_CHANGE_COLOR = 51457,         // "Change Color"
    STEP_SCALE = 51458,                // "Scale"
    STEP_ADJUST_CONNECT_POINT = 51459, // "Adjust Connect Point"
    STEP_ADJUST_BEGIN_POINT = 51460,   // "Adjust Begin Point"
    STEP_ADJUST_END_POINT = 51461,     // "Adjust End Point"
    STEP_ADJUST_SHAPE = 51462,         // "Adjust Shape"
    STEP_MOVE_CONNECT_DOT = 51463,     // "Move Connect Dot"
    STEP_EDIT_TEXT = 51464,            // "Edit Text"
    STEP_ADD_OLE_OBJECT = 51466,       // "Add Ole Object"
    STEP_ADD_CONNECT_DOT = 51475,      // "Add Connect Dot"
    STEP_ADJUST_SHAPE_ORDER = 51480,   // "Adjust Shape Order"
    STEP_INSERT_IMAGE = 51483,         // "Insert Image"
    STEP_GROUP_SHAPES = 51484,         // "Group Shapes"
    STEP_UNGROUP_SHAPE = 51485,        // "Ungroup shape"
    STEP_CUT = 51486,                  // "Cut"
    STEP_PASTE = 51487,                // "Paste"
    STEP_LEFT_ROTATE_SHAPE = 51488,    // "Left Rotate Shape"
    STEP_RIGHT_ROTATE_SHAPE = 51489,   // "Right Rotate Shape"
    STEP_FLIP_VERTICAL = 51490,        // "Flip Vertical"
    STEP_FLIP_HORIZONTAL = 51491,      // "Flip Horizontal"
    STEP_FILL_SETUP = 51497,           // "Fill Setup"
    STEP_PROPERTY_SETUP = 51498,       // "Properity Setup", the protection dialog's step
    STEP_LINE_SETUP = 51499,           // "Line Setup"
    STEP_SHADOW_SETUP = 51500,         // "Shadow Setup"
    STEP_TEXT_SETUP = 51516,           // "Text Setup"
    STEP_COLOR_SCHEMES = 51518,        // "Color Schemes"
    STEP_ALIGN_SHAPES = 51519,         // "Align Shapes"
    STEP_OPEN_FILE = 51521,            // "Open File"
    STEP_DELETE_GUIDELINE = 51522,     // "Delete Guideline"
    STEP_ADJUST_CONTROL_POINT = 51524, // "Adjust Control Point"
    STEP_ADD_BACKGROUND = 51619,       // "Add Background"
};
