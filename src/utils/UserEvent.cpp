/*
 * Hands out one process-wide instance, constructed on the first call.
 */
#include "utils/UserEvent.h"

namespace corvane {

UserEvent &userEvent()
{
    static UserEvent instance;
    return instance;
}

} // namespace corvane
