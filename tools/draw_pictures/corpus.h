#pragma once

// The card corpus: the files the card finder is measured on, and their
// manifest.

#include <string>

namespace sorvane::draw {

struct CorpusResult {
  bool ok = false;
  int files = 0;
  std::string error;  // which file could not be written, when !ok
};

// Draws every corpus picture into dir (created if missing) as RGB PNG files
// and writes dir/manifest.tsv. The same files every run.
CorpusResult write_corpus(const std::string& dir);

}  // namespace sorvane::draw
