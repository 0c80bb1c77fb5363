# FindJNI looks under JAVA_HOME; without one, take the JDK that the javac found belongs to.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND Java_JAVAC_EXECUTABLE)
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" _store_javac)
    cmake_path(GET _store_javac PARENT_PATH _store_jdk_bin)
    cmake_path(GET _store_jdk_bin PARENT_PATH JAVA_HOME)
endif()
