// The error classes that the stores raise.
//
// FIXME: everything here but the two store errors belongs to the run-time library's exception family
// (with the same names and bases); derive from it once this layer builds on it.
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

class EFileStreamError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EFOpenError : public EFileStreamError
{
public:
    using EFileStreamError::EFileStreamError;
};

class EFCreateError : public EFileStreamError
{
public:
    using EFileStreamError::EFileStreamError;
};

class EFilerError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EReadError : public EFilerError
{
public:
    using EFilerError::EFilerError;
};

class EWriteError : public EFilerError
{
public:
    using EFilerError::EFilerError;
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
