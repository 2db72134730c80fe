# The model catalogue with its cache in a real defaults file.
tovella_add_test(model_catalogue_test LABEL unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModelCatalogueTest.cpp
    LIBS tovella_model)
