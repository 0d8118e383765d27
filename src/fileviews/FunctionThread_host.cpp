/*
 * Gives the function thread's apartment hooks empty bodies that do nothing.
 */
#include "fileviews/FunctionThread.h"

namespace fileviews
{

void EnterThreadApartment() noexcept {}

void LeaveThreadApartment() noexcept {}

} // namespace fileviews
