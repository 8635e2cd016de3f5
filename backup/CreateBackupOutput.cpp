// The output of each backup format: a new format adds its class and a case here.
#include "backup/JobParameters.h"
#include "formats/markdown/MarkdownOutput.h"
#include "formats/tattertools/TattertoolsOutput.h"
#include "formats/wordpress/WordPressOutput.h"

namespace tavrin {

std::unique_ptr<TBackupOutput> CreateBackupOutput(const TJobParameters& Parameters) {
  const TOutputSettings settings = OutputSettingsOf(Parameters);
  switch (Parameters.Format) {
    case TBackupFormat::Tattertools: return std::make_unique<TTattertoolsOutput>(settings);
    case TBackupFormat::WordPress: return std::make_unique<TWordPressOutput>(settings);
    case TBackupFormat::Markdown: return std::make_unique<TMarkdownOutput>(settings);
  }
  return nullptr;
}

}  // namespace tavrin
