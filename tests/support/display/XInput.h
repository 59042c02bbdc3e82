#pragma once

namespace gtktest {

// A person's input on GDK's display, through the X server's test extension, so that it reaches
// GTK the way real input does. Screen coordinates; keys by their X name ("a", "Return").
void MovePointer(int x, int y);
void Click(int x, int y);
// The left button alone, for presses that drag.
void PressLeft();
void ReleaseLeft();
// One notch of the wheel away from the person (X's button 4) with the pointer at the place.
void WheelUp(int x, int y);
void TypeKey(const char* keyName);
// The key typed with the modifier ("Alt_L") held, as a person types Alt+F4.
void TypeKeyWith(const char* modifierName, const char* keyName);

}  // namespace gtktest
