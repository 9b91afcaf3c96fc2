#pragma once
// Internal to src/db: an engine space of its own for one definition loader: taken when the object
// is made, its files closed and the space given back when it goes. Texts are raw (database code
// page).
#include <string>

#include "engine/record.h"

class DefinitionSpace {
 public:
  DefinitionSpace();
  ~DefinitionSpace();
  DefinitionSpace(const DefinitionSpace&) = delete;
  DefinitionSpace& operator=(const DefinitionSpace&) = delete;

  // Sets the master file (Windows path, ".mst" optional); false when it cannot be opened.
  bool OpenMaster(const std::string& path);
  // The same for a definition database: one the engine reports damaged is named in a message
  // with the engine's own text, once until it opens again (the loaders open it for every record
  // shown).
  bool OpenDefinitions(const std::string& path);
  // Sets the index definition "@" + path and the inverted file of the same name.
  void OpenIndex(const std::string& path);

  // The last MFN of the master file; -1 when its control record cannot be read.
  int LastMfn();
  // Reads a record into the current slot; the engine's status (0, -603 deleted, ...).
  int Read(int mfn);
  // Whether a read with this status put the record into the current slot: 0, locked elsewhere
  // (-602) and deleted (-603). After any other status the slot still holds what it held.
  static bool ContentRead(int status);
  // The current record's fields in record order.
  tyxo::Record Current();
  // The first field of the current record in directory order; the engine's result (0: absent).
  int FirstField(std::string& out);

  int Handle() const { return space_; }

 private:
  int space_ = 0;
};
