#include "editor/dialog_runners.h"

namespace vistrel {

DialogRunners& GetDialogRunners()
{
    static DialogRunners runners;
    return runners;
}

} // namespace vistrel
