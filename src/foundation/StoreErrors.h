// The error classes that the stores raise.
//
// FIXME: Exception, EFilerError, EFOpenError, EFCreateError, EWriteError, EReadError and EInvalidCast
// belong to the run-time library's exception family; these stand-ins keep their names and bases until
// it has them.
#pragma once

#include <stdexcept>
#include <string>

namespace foundation
{

class Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

class EFilerError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EReadError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EInvalidCast : public Exception
{
public:
    using Exception::Exception;
};

// A configuration file that does not exist: callers tell a first start from a damaged file by it.
class EXmlConfigNotFound : public EFilerError
{
public:
    EXmlConfigNotFound()
        : EFilerError(std::string())
    {
    }
};

class EXmlConfigEmpty : public EFilerError
{
public:
    EXmlConfigEmpty()
        : EFilerError(std::string())
    {
    }
};

} // namespace foundation
