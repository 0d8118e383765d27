// The catalogue texts that the program's highlighters share: attribute captions, language names and
// default filters. The captions are translated; stored names never are (they key saved colours).
#pragma once

#include "platform/rtl/ResourceStrings.h"

namespace editor::highlighters
{

// Each entry pairs a catalogue key with its English text, and the key repeats the constant's name
// after "synedit.". Renaming a constant does not require a new key, but a changed key no longer
// matches the catalogue's entry. As inline variables, these are one object each for the whole
// program, however many sources include the header.
inline const rtl::ResourceString syns_attrcomment{"synedit.syns_attrcomment", "Comment"};
inline const rtl::ResourceString syns_attrdelimiter{"synedit.syns_attrdelimiter", "Delimiter"};
inline const rtl::ResourceString syns_attrkey{"synedit.syns_attrkey", "Key"};
inline const rtl::ResourceString syns_attrnumber{"synedit.syns_attrnumber", "Number"};
inline const rtl::ResourceString syns_attrspace{"synedit.syns_attrspace", "Space"};
inline const rtl::ResourceString syns_attrsymbol{"synedit.syns_attrsymbol", "Symbol"};
inline const rtl::ResourceString syns_attrtag{"synedit.syns_attrtag", "Tag"};
inline const rtl::ResourceString syns_attrtext{"synedit.syns_attrtext", "Text"};
inline const rtl::ResourceString syns_attrstring{"synedit.syns_attrstring", "String"};
inline const rtl::ResourceString syns_attrdirective{"synedit.syns_attrdirective", "Directive"};
inline const rtl::ResourceString syns_attranchor{"synedit.syns_attranchor", "Anchor"};
inline const rtl::ResourceString syns_attrsyntaxerror{"synedit.syns_attrsyntaxerror", "Syntax error"};
inline const rtl::ResourceString syns_attrfunction{"synedit.syns_attrfunction", "Function"};
inline const rtl::ResourceString syns_attridentifier{"synedit.syns_attridentifier", "Identifier"};
// An entry apart from syns_attrkey: the captions "Key" and "Reserved word" are translated
// separately, so one cannot stand in for the other.
inline const rtl::ResourceString syns_attrreservedword{"synedit.syns_attrreservedword", "Reserved word"};
inline const rtl::ResourceString syns_attrbinary{"synedit.syns_attrbinary", "Binary"};

// File dialog filter format: the shown text, a bar, then the patterns split by semicolons. The
// list in brackets is only for reading, so a further extension has to be added on both sides of
// the bar.
inline const rtl::ResourceString syns_filteryaml{"synedit.syns_filteryaml", "YAML files (*.yaml;*.yml)|*.yaml;*.yml"};
inline const rtl::ResourceString syns_langlua{"synedit.syns_langlua", "Lua Script"};
inline const rtl::ResourceString syns_filterlua{"synedit.syns_filterlua", "Lua Script File (*.lua)|*.lua"};

} // namespace editor::highlighters
