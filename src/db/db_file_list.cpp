/*
 * Cuts a database title at its first bracket for display.
 */
#include "db/db_file_list.h"

std::string ProfileDisplayName(std::string_view title) {
  size_t bracket = title.find('[');
  // A blank before the bracket stays: "Main [x]" gives "Main ".
  return bracket == std::string_view::npos ? std::string() : std::string(title.substr(0, bracket));
}
