#pragma once

#include <string>

// The address of the map script the page loads when its map server answers: our map adapter on
// the viewer's own scheme, with the call shape of the hosted map library it stands in for (a
// 39-character key and the callback loadLibs that the page defines).
std::u16string MapScriptAddress();
// The key the address carries; the adapter takes it along unused.
std::string MapScriptKey();
