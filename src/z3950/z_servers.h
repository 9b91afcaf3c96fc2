#pragma once
// The server list server.mst of the SERVERZ= folder, as the search form lists it.
#include <string>
#include <vector>

#include "db/database.h"

// One server that can be chosen for a request. Its texts are made safe for tagged text ("<" and
// ">" become "[" and "]"), since they go into the request record.
struct ZServerRow {
  int mfn = 0;
  std::string name;      // field 1
  std::string database;  // field 4
  std::string host;      // field 2
  std::string port;      // field 3
};

// The path of the server list: the SERVERZ= folder (ending with its separator) + "server.mst".
std::string ZServerListPath();

// The servers of an open server list in MFN order. A record that reads as deleted or does not
// read at all is left out, so that a removed server is never offered.
std::vector<ZServerRow> ReadZServers(CTyxoDatabase& servers);
