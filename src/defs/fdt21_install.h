#pragma once
// Installs the field definition editor into the record view: its editFieldDefinitions hook
// (the menu command and the opening of a catalogue without fdt21.mst).
void InstallFieldDefinitionEditor();
