#pragma once
// Damaged databases: a database whose master file exists but that the engine does not open (a
// damaged header, a missing or mismatched cross-reference file). The engine's own text says what
// is wrong and how to repair it; the program shows it instead of working on a database that
// would read as empty.
#include <string>

// The master file of a database path given with or without ".mst".
std::string MasterFileOf(const std::string& name);

// Why a database whose master file exists did not open: the engine's text of the space's last
// operation ("" when the master file does not exist, which is no damage).
std::string DamageOf(const std::string& name, int space);

// "The database " + path + " is damaged: " + the engine's text.
std::string DamagedDatabaseMessage(const std::string& name, const std::string& engineText);
