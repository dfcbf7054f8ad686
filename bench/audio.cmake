skyhook_bench(audio_mixer ${CMAKE_CURRENT_LIST_DIR}/audio/MixerBench.cpp engine_audio)
