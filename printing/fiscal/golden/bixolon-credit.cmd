V123456789   JUAN PEREZ                                 
01-00000042 05-03-2024 13:05:27                         
SALON 1    JOSE                                         
d1000000100000002000PIZZA                               
d0000000025000001000AGUA MINERAL                        
d0000000022500001000SERVICIO                            
