#include "platform/linux/PocketsphinxRecognizer.h"

#include <pocketsphinx.h>

#include "platform/linux/PocketsphinxKeyphrases.h"
#include "platform/linux/PocketsphinxModel.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

namespace qivra::platform {

namespace {

// The most audio a task decodes again at its end: two minutes.
constexpr std::size_t maxUtterance = 2 * 60 * 16000;

// The product's name, which the dictionary lacks, and how it is said.
constexpr const char* productWord = "qivra";
constexpr const char* productPronunciation = "K IY V R AH";
constexpr const char* languageModelSearch = "_default";

}  // namespace

class PocketsphinxRecognizer::Pool {
public:
    explicit Pool(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~Pool() { releaseIdle(); }

    void releaseIdle() {
        std::vector<ps_decoder_t*> released;
        {
            std::lock_guard lock(mutex_);
            released.swap(idle_);
        }
        for (auto* decoder : released)
            ps_free(decoder);
    }

    // A decoder to keep until `give back`; none when the model cannot load.
    ps_decoder_t* take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto* decoder = idle_.back();
                idle_.pop_back();
                return decoder;
            }
        }
        const std::string hmm = (folder_ / "en-us").string();
        const std::string lm = (folder_ / "en-us.lm.bin").string();
        const std::string dict = (folder_ / "cmudict-en-us.dict").string();
        cmd_ln_t* config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                        dict.c_str(), "-logfn", "/dev/null", nullptr);
        if (!config) return nullptr;
        ps_decoder_t* decoder = ps_init(config);
        cmd_ln_free_r(config);
        if (!decoder) return nullptr;
        if (!dictionaryHolds(decoder, productWord))
            ps_add_word(decoder, productWord, productPronunciation, TRUE);
        addPhoneLoop(decoder);
        ps_set_search(decoder, languageModelSearch);
        return decoder;
    }

    void giveBack(ps_decoder_t* decoder) {
        if (!decoder) return;
        ps_set_search(decoder, languageModelSearch);
        std::lock_guard lock(mutex_);
        idle_.push_back(decoder);
    }

private:
    const std::filesystem::path folder_;
    std::mutex mutex_;
    std::vector<ps_decoder_t*> idle_;
};

// Audio goes into a queue that the task's thread decodes.
class PocketsphinxRecognizer::Task final : public RecognitionTask {
public:
    Task(std::shared_ptr<Pool> pool, const RecognitionHints& hints,
         std::function<void(const RecognitionEvent&)> onEvent)
        : pool_(std::move(pool)),
          keyphrases_(hints.spotKeyphrases ? hints.contextualStrings : std::vector<std::string>{}),
          spotting_(hints.spotKeyphrases),
          onEvent_(std::move(onEvent)) {
        thread_ = std::thread([this] { run(); });
    }
    ~Task() override {
        cancel();
        thread_.join();
    }

    void append(std::span<const float> samples, const AudioFormat& format) override {
        if (format.sampleRate != 16000 || format.channels != 1) return;  // converted by callers
        std::vector<std::int16_t> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
            const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
            return std::int16_t(std::lround(clamped * 32767.0f));
        });
        std::lock_guard lock(mutex_);
        if (finished_ || cancelled_) return;
        queue_.push_back(std::move(pcm));
        ready_.notify_one();
    }
    void finish() override {
        std::lock_guard lock(mutex_);
        finished_ = true;
        ready_.notify_one();
    }
    void cancel() override {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        ready_.notify_one();
    }

private:
    void emit(const RecognitionEvent& event) {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) return;
        }
        onEvent_(event);
    }

    // The utterance decoded again as a whole: its normalisation then sees
    // all of it, which streaming cannot, and the text is more often right.
    static std::string decodeWhole(ps_decoder_t* decoder, const std::vector<std::int16_t>& audio) {
        ps_start_utt(decoder);
        if (!audio.empty()) ps_process_raw(decoder, audio.data(), audio.size(), FALSE, TRUE);
        ps_end_utt(decoder);
        const char* hypothesis = ps_get_hyp(decoder, nullptr);
        return hypothesis ? hypothesis : "";
    }

    // What a phrase (or, once finished, the whole audio) is heard as: the
    // keyphrase spotted in it, or with the language model all its words.
    std::string heardIn(ps_decoder_t* decoder, const std::vector<std::int16_t>& audio) const {
        if (byGrammar_) return spotKeyphrase(decoder, audio).value_or("");
        return decodeWhole(decoder, audio);
    }

    void run() {
        ps_decoder_t* decoder = pool_->take();
        if (!decoder) {
            emit({std::nullopt, false, "The on-device speech model could not be loaded."});
            return;
        }
        // Spotting listens for the phrases themselves when the dictionary
        // can say one; otherwise it reports each phrase's words.
        byGrammar_ = spotting_ && useKeyphrases(decoder, keyphrases_);
        ps_start_utt(decoder);
        std::vector<std::int16_t> utterance;
        std::string last;
        bool inSpeech = false;
        for (;;) {
            std::vector<std::int16_t> chunk;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return cancelled_ || finished_ || !queue_.empty(); });
                if (cancelled_) break;
                if (queue_.empty()) {  // finished: the final text
                    lock.unlock();
                    ps_end_utt(decoder);
                    emit({heardIn(decoder, utterance), true, std::nullopt});
                    pool_->giveBack(decoder);
                    return;
                }
                chunk = std::move(queue_.front());
                queue_.pop_front();
            }
            if (utterance.size() < maxUtterance)
                utterance.insert(utterance.end(), chunk.begin(), chunk.end());
            ps_process_raw(decoder, chunk.data(), chunk.size(), FALSE, FALSE);
            if (!byGrammar_) {  // a grammar's partial path names a phrase for any sound
                const char* hypothesis = ps_get_hyp(decoder, nullptr);
                if (std::string text = hypothesis ? hypothesis : ""; text != last) {
                    last = std::move(text);
                    emit({last, false, std::nullopt});
                }
            }
            const bool speaking = ps_get_in_speech(decoder);
            if (spotting_ && inSpeech && !speaking) {
                // A pause ends one phrase: report it whole, then listen afresh.
                ps_end_utt(decoder);
                if (const std::string heard = heardIn(decoder, utterance);
                    !heard.empty() && heard != last)
                    emit({heard, false, std::nullopt});
                utterance.clear();
                last.clear();
                ps_start_utt(decoder);
            } else if (spotting_ && !speaking && utterance.size() > 16000 * 2) {
                // Keep a little silence before speech, not all of it.
                utterance.erase(utterance.begin(), utterance.end() - 16000);
            }
            inSpeech = speaking;
        }
        ps_end_utt(decoder);
        pool_->giveBack(decoder);
    }

    std::shared_ptr<Pool> pool_;
    const std::vector<std::string> keyphrases_;
    const bool spotting_;
    bool byGrammar_ = false;  // the task's thread only
    std::function<void(const RecognitionEvent&)> onEvent_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::vector<std::int16_t>> queue_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

PocketsphinxRecognizer::PocketsphinxRecognizer(std::filesystem::path modelFolder)
    : modelFolder_(std::move(modelFolder)), pool_(std::make_shared<Pool>(modelFolder_)) {}

PocketsphinxRecognizer::~PocketsphinxRecognizer() = default;

bool PocketsphinxRecognizer::supports(const std::string& language) {
    return pocketsphinxSupports(language);
}

bool PocketsphinxRecognizer::isAvailable(const std::string& language) {
    return unavailableReason(language).empty();
}

std::string PocketsphinxRecognizer::unavailableReason(const std::string& language) {
    return pocketsphinxUnavailableReason(modelFolder_, language);
}

bool PocketsphinxRecognizer::recognizesOnDevice(const std::string& language) {
    return supports(language);
}

std::unique_ptr<RecognitionTask> PocketsphinxRecognizer::start(
    const std::string& language, std::function<void(const RecognitionEvent&)> onEvent) {
    return startWithHints(language, {}, std::move(onEvent));
}

std::unique_ptr<RecognitionTask> PocketsphinxRecognizer::startWithHints(
    const std::string&, const RecognitionHints& hints,
    std::function<void(const RecognitionEvent&)> onEvent) {
    return std::make_unique<Task>(pool_, hints, std::move(onEvent));
}

void PocketsphinxRecognizer::releaseIdleModels() {
    pool_->releaseIdle();
}

}  // namespace qivra::platform
