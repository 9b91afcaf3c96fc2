#pragma once
// Internal to src/editor: the control-number counter file (AUTONUMBER=) that numbers new records,
// and the control number built from it (AUTOPREFIX= + the number, at least six digits).
//
// The file holds the next number as decimal digits. Taking a number reads the file and rewrites
// it whole (truncated to the new number) under an exclusive lock held from before the read to
// after the write, so workstations sharing the file never get the same number and none is
// skipped. A missing file is created already holding "2" (the creator takes 1); two workstations
// creating it at once still get 1 and 2. A file that cannot be read, locked or written, or that
// does not begin with a number, gives no number and is left as it was.
#include <chrono>
#include <optional>
#include <string>

class CTyxoDatabase;

class AutonumberCounterFile {
 public:
  // winPath: the file as the settings name it. The lock is waited for up to lockWait (another
  // workstation holds it only while it takes its own number).
  explicit AutonumberCounterFile(std::string winPath,
                                 std::chrono::milliseconds lockWait = std::chrono::milliseconds(5000));

  // The number taken, or nullopt when none could be.
  std::optional<long long> Take();

  const std::string& Path() const { return path_; }

 private:
  std::optional<long long> TakeFromExisting(int fd);
  // 1 when this call created the file; nullopt when it exists (or appeared meanwhile) or cannot
  // be created (failed set then).
  std::optional<long long> CreateHoldingTwo(const std::string& host, bool& failed);

  std::string path_;
  std::chrono::milliseconds lockWait_;
};

// The prefix followed by the number, zero-filled to six digits (more when it has more). The prefix
// is plain text: a "%" in it is kept as it is.
std::string FormatControlNumber(const std::string& prefix, long long number);

// The fixed message shown when no number could be taken from the counter file.
inline constexpr const char* kAutonumberFileMessage = "Quorvel could not retrieve autonumber file, please try again";

enum class AutonumberResult {
  Off,       // no counter file configured: nothing done
  Assigned,  // field 1 of the working record now holds the control number alone
  Failed,    // no number could be taken: the message was shown, field 1 left as it was
};

// Stores the next control number as field 1 of the working record of db (every occurrence of
// field 1 replaced). counterPath and prefix are the AUTONUMBER= and AUTOPREFIX= settings
// (Windows text).
AutonumberResult AssignAutonumber(CTyxoDatabase& db, const std::string& counterPath, const std::string& prefix,
                                  std::chrono::milliseconds lockWait = std::chrono::milliseconds(5000));
