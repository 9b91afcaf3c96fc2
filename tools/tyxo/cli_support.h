#pragma once
// What the commands of the tyxo tool share: argument handling, messages, opening databases.
#include <string>
#include <vector>

namespace tyxocli {

// Prints "tyxo: " + text to stderr and returns the exit status.
int Fail(const std::string& text, int status = 1);
int Usage(const char* command, const std::string& problem);

// The database path of an argument: an absolute host path (relative ones are taken from the
// working directory), without a final ".mst".
std::string DatabasePath(const std::string& arg);
bool DatabaseExists(const std::string& path);

// Options and positional arguments. Options are the names given; a value option takes the
// argument that follows it; after "--" every argument is positional. False (with a message
// printed) on an unknown option.
struct Arguments {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  bool Has(const std::string& name) const;
  std::string Value(const std::string& name) const;
};
bool ParseArguments(const char* command, const std::vector<std::string>& args,
                    const std::vector<std::string>& flags, const std::vector<std::string>& valued,
                    Arguments& out);

// An engine space on an existing database: the space, or 0 with a message printed.
int OpenDatabase(const std::string& path);
// The same with its inverted file open: 0 with a message printed when DB.ix does not exist.
int OpenIndexedDatabase(const std::string& path);
// A decimal number > 0, or -1.
long ParsePositive(const std::string& text);

}  // namespace tyxocli
