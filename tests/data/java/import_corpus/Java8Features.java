package corpus;

import java.util.List;
import java.util.stream.Collectors;

public class Java8Features {
  List<String> upper(List<String> in) {
    return in.stream().map(String::toUpperCase).filter(s -> !s.isEmpty()).collect(Collectors.toList());
  }

  Runnable later() {
    return () -> System.out.println("later");
  }
}
