// Base64 with the standard alphabet: written with "=" filling the last group and no line breaks,
// read leniently (missing "=" supplied, characters outside the alphabet skipped).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace digests
{

std::string EncodeBase64(const void* data, size_t length);
// Stops at the first "=". A last group of one character carries no whole byte and is dropped.
std::vector<unsigned char> DecodeBase64(std::string_view text);

} // namespace digests
