/*
 * Turns a captured exception into display text by rethrowing it and letting the first matching
 * handler answer.
 */
#include "VoiceErrors.h"

#include "ParakeetService.h"
#include "model/Errors.h"
#include "platform/AudioCapture.h"
#include "speech/models/SpeechError.h"

namespace tovella {

QString errorText(const std::exception_ptr &error)
{
    // The specific types come before std::exception, from which ParakeetError derives; otherwise
    // its what() would be used. The pointer must not be null, as rethrowing a null one is
    // undefined.
    try {
        std::rethrow_exception(error);
    } catch (const DescribedError &e) {
        return e.description();
    } catch (const voxtide::Error &e) {
        return e.localizedDescription();
    } catch (const ParakeetError &e) {
        return e.localizedDescription();
    } catch (const AudioCaptureError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tovella
