// AIS decoding library (sources are added as they land).
