// Fuzz target of the journal of temporary outputs (UnfinishedOutputs.lst in the data folder).
// Only the parser runs: the sweep removes files, which a fuzzer must never reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OutputJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int skipped = 0;
  const std::vector<OutputJournalEntry> entries = ParseOutputJournal(text, &skipped);
  // Every entry read writes back to a line that reads as the same entry.
  std::string again;
  for (const OutputJournalEntry& entry : entries) again += OutputJournalLine(entry);
  int skippedAgain = 0;
  const std::vector<OutputJournalEntry> back = ParseOutputJournal(again, &skippedAgain);
  if (skippedAgain != 0 || back.size() != entries.size()) std::abort();
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (back[i].recorded != entries[i].recorded || back[i].writer != entries[i].writer ||
        back[i].file != entries[i].file || back[i].machine != entries[i].machine || !IsJournalEntry(back[i]))
      std::abort();
  }
  if (PendingOutputs(entries).size() > entries.size()) std::abort();
  return 0;
}
