#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace voxtide {

// Random access to mono samples for the chunked transcription of long audio.
class StreamingAudioSampleSource
{
public:
    virtual ~StreamingAudioSampleSource();
    virtual qint64 sampleCount() const = 0;
    // Copies min(sampleCount - start, count) samples beginning at start (a
    // negative start counts as 0) to the start of destination, and touches
    // nothing else of it: nothing for a count of 0 or less or a start at or past
    // the end. Declared able to throw so that a source may fail.
    virtual void copySamples(float *destination, qint64 start, qint64 count) const = 0;

protected:
    // The rule both sources follow: the range actually copied.
    static bool clampRange(qint64 total, qint64 &start, qint64 &count);
};

// Samples held in memory.
class ArrayAudioSampleSource : public StreamingAudioSampleSource
{
public:
    explicit ArrayAudioSampleSource(std::vector<float> samples)
        : m_samples(std::move(samples))
    { }
    const std::vector<float> &samples() const { return m_samples; }
    qint64 sampleCount() const override { return qint64(m_samples.size()); }
    void copySamples(float *destination, qint64 start, qint64 count) const override;

private:
    std::vector<float> m_samples;
};

// Samples in a temporary file of raw native-endian 32-bit floats, mapped into
// memory. Copies share the mapping; cleanup() removes the file (the mapping
// stays readable while a copy lives).
class DiskBackedAudioSampleSource : public StreamingAudioSampleSource
{
public:
    class MappedData;

    DiskBackedAudioSampleSource(std::shared_ptr<const MappedData> mappedData, QString fileURL);

    QString fileURL() const { return m_fileURL; }
    qint64 sampleCount() const override { return m_sampleCount; }
    void copySamples(float *destination, qint64 start, qint64 count) const override;
    // Removes the temporary file and its private folder; errors are ignored.
    void cleanup() const;

    // Maps a file read-only (or reads it when it cannot be mapped); throws
    // PlatformError when it cannot be read.
    static std::shared_ptr<const MappedData> mapFile(const QString &path);

private:
    std::shared_ptr<const MappedData> m_mappedData;
    QString m_fileURL;
    qint64 m_sampleCount = 0;
};

class DiskBackedAudioSampleSource::MappedData
{
public:
    MappedData(const void *data, qint64 size, bool mapped, std::vector<char> copy = {});
    ~MappedData();
    MappedData(const MappedData &) = delete;
    MappedData &operator=(const MappedData &) = delete;
    const char *data() const { return static_cast<const char *>(m_data); }
    qint64 size() const { return m_size; }
    bool isMapped() const { return m_mapped; }

private:
    const void *m_data;
    qint64 m_size;
    bool m_mapped;
    std::vector<char> m_copy;
};

} // namespace voxtide
