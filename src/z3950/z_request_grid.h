#pragma once
// The requests grid that the Z39.50 dialog and the maintenance dialog share: a title row, then one
// row per request newest first, each cell in the colour of the request's status.
#include <vector>

#include "z3950/z_listings.h"

class CMSFlexGrid;

// Titles and widths, then the rows; every cell left-aligned and vertically centred.
void FillZRequestGrid(CMSFlexGrid& grid, const std::vector<ZRequestRow>& rows);

// The number in column 0 of the grid's current row (0 for the title row or no number).
int CurrentRowNumber(const CMSFlexGrid& grid);

// Every cell of a row in one background colour.
void ColourGridRow(CMSFlexGrid& grid, int row, unsigned colour);
