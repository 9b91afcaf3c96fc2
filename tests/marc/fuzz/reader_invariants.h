/*
 * Checks the reader's output against its input without decoding any field. It first requires the
 * leader group, then walks the rest as a chain of <tag>content</tag> groups, each starting where
 * the last one ended, and finally compares the group count and the total content size with the
 * input. The first rule broken ends the check.
 */
#pragma once
// What the ISO 2709 reader must give for any input whatever, checked by the fuzz target and by
// the test that replays its corpus. Returns "" when the output holds, else what is wrong.
#include <cstring>
#include <string>
#include <string_view>

namespace marcfuzz {

// The output must have been made with "3000" as the leader's tag.
inline std::string CheckReaderOutput(std::string_view input, std::string_view out) {
  const std::string_view leader = input.substr(0, 24);
  const std::string head = "<3000>" + std::string(leader) + "</3000>";
  if (out.substr(0, head.size()) != head) return "the output does not start with the leader group";

  std::size_t directoryLength = 0;
  // A 0x1E that is missing or lies within the first 24 bytes means no directory, hence no groups.
  // Otherwise a short last entry counts as a whole one: 22 bytes give (22 + 11) / 12 = 2 groups,
  // as 24 bytes do.
  const std::size_t fs = input.find('\x1E');
  if (fs != std::string_view::npos && fs > 24) directoryLength = fs - 24;
  const std::size_t expectedGroups = (directoryLength + 11) / 12;

  std::size_t i = head.size(), groups = 0, contentBytes = 0;
  while (i < out.size()) {
    if (out[i] != '<') return "a group does not start with '<'";
    const std::size_t tagEnd = out.find('>', i + 1);
    if (tagEnd == std::string_view::npos) return "a tag is not closed";
    const std::string_view tag = out.substr(i + 1, tagEnd - i - 1);
    // A tag may be shorter than three characters, since the last entry can break off inside it.
    if (tag.size() > 3 || tag.find('<') != std::string_view::npos) return "a tag is malformed";
    // Content may not hold "<", so the next one has to open the closing tag.
    const std::size_t contentEnd = out.find('<', tagEnd + 1);
    if (contentEnd == std::string_view::npos) return "a group is not closed";
    const std::string_view content = out.substr(tagEnd + 1, contentEnd - tagEnd - 1);
    if (content.find('>') != std::string_view::npos) return "content holds '>'";
    if (content.find('\x1F') != std::string_view::npos) return "content holds a subfield delimiter";
    const std::string closing = "</" + std::string(tag) + ">";
    if (out.substr(contentEnd, closing.size()) != closing) return "a group ends with another tag";
    contentBytes += content.size();
    ++groups;
    i = contentEnd + closing.size();
  }
  if (groups != expectedGroups) return "the number of groups differs from the directory's entries";
  // Entries may overlap, so the sum has to be bounded: many of them pointing at one long field
  // could otherwise multiply it in the output.
  if (contentBytes > input.size()) return "the contents are longer than the input";
  return "";
}

}  // namespace marcfuzz
