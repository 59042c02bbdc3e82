#pragma once

// Hands the program's compiled-in string tables to the platform's string service.
// Every host of the library calls it once at start.
void RegisterHostStringTables();
