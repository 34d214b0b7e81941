# The search benchmark fills the database with the command line's sample data generator.
target_sources(${bench_name} PRIVATE ${PROJECT_SOURCE_DIR}/src/cli/SampleDataGenerator.cpp)
