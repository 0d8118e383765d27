#include "filesources/CommandServices.h"

#include <utility>

namespace filesources
{

namespace
{

TCommandServices& Services()
{
    static TCommandServices s_services;
    return s_services;
}

} // namespace

void SetCommandServices(TCommandServices services)
{
    Services() = std::move(services);
}

const TCommandServices& CommandServices()
{
    return Services();
}

} // namespace filesources
