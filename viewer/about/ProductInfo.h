// Collects the transponder's product-information block ($PVXQ,R,TXT,PROD. INFO. BEGIN ... END).
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace corvane {

class ProductInfoCollector {
public:
    static constexpr int kMaxLines = 300;
    static constexpr std::size_t kLineChars = 199;  // a stored line holds at most 200 characters with its end

    // CollectProductInfo: 0 nothing, 1 block started, 2 line taken or ignored, 3 block complete,
    // -1 overflow (the block is abandoned).
    int CollectProductInfo(std::string_view line, bool reset);

    bool collecting() const { return collecting_; }
    int blockSize() const { return blockSize_; }
    std::string_view line(int i) const;

    // Scans the last complete block: later lines overwrite earlier ones.
    struct Result {
        std::string model, serial, firmware, baudRate;
    };
    Result scan() const;

private:
    bool collecting_ = false;
    int count_ = 0;
    int blockSize_ = 0;
    std::array<std::string, kMaxLines> lines_{};
};

}  // namespace corvane
