#include "corpus.h"
namespace sorvane::draw { CorpusResult write_corpus(const std::string&) { return {}; } }
