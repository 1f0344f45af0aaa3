// Sentence layer library (sources are added as they land).
