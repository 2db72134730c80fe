/*
 * Builds each default configuration once, on the first call, from values that repeat the header's
 * member initialisers.
 */
#include "ASRConfig.h"

namespace voxtide {

TdtConfig TdtConfig::default_()
{
    static const TdtConfig config {true, 10, {0, 1, 2, 3, 4}, 8192, 20, 150, 5};
    return config;
}

const ASRConfig &ASRConfig::default_()
{
    static const ASRConfig config {16000, TdtConfig::default_(), true, 480000};
    return config;
}

} // namespace voxtide
