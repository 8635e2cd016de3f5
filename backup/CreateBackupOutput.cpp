// The output of each backup format: a new format adds its class and a case here.
#include "backup/TJobParameters.h"
#include "backup/TMarkdownOutput.h"
#include "backup/TTattertoolsOutput.h"
#include "backup/TWordPressOutput.h"

namespace tavrin {

std::unique_ptr<TBackupOutput> CreateBackupOutput(const TJobParameters& Parameters) {
  switch (Parameters.Format) {
    case TBackupFormat::Tattertools: return std::make_unique<TTattertoolsOutput>(Parameters);
    case TBackupFormat::WordPress: return std::make_unique<TWordPressOutput>(Parameters);
    case TBackupFormat::Markdown: return std::make_unique<TMarkdownOutput>(Parameters);
  }
  return nullptr;
}

}  // namespace tavrin
