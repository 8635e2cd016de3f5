// The output of each backup format: a new format adds its class and a case here.
#include "backup/JobParameters.h"
#include "backup/MarkdownOutput.h"
#include "backup/TattertoolsOutput.h"
#include "backup/WordPressOutput.h"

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
